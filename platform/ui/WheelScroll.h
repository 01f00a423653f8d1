#pragma once
// Mouse-wheel scrolling of a grid, one row per wheel message.
//
//   WheelScroll::Attach(mshlist, [this] { ScrollUp(mshlist); }, [this] { ScrollDown(mshlist); });
//
// The wheel turned away from the user calls `up`, towards the user `down`, once per message
// whatever its size; the message is then used up (one that turns neither way moves nothing).
// `Over` adds a widget whose wheel messages scroll the grid too (a floating editor laid over a
// cell, which is no child of the grid). The watcher is an event filter of that one
// grid (and its viewport), owned by the grid: it goes away with the grid and its screen, so
// nothing keeps pointing at a closed window, and a wheel over another window never reaches it.
#include <QObject>
#include <functional>

class QWidget;

namespace tallora {

class WheelScroll : public QObject {
    Q_OBJECT
public:
    static WheelScroll* Attach(QWidget* grid, std::function<void()> up, std::function<void()> down);
    void Over(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WheelScroll(QWidget* grid, std::function<void()> up, std::function<void()> down);
    std::function<void()> m_up, m_down;
};

} // namespace tallora
