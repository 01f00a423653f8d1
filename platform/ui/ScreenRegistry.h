#pragma once
// ScreenRegistry: every screen class exists at most once.
//
//   Screens().setMdiArea(mdiArea);                  // once, by the main window
//   auto* f = Screens().Show<frmProcessDTR>(ctx);   // first time: create, Form_Load, show
//   Screens().Show<frmProcessDTR>(ctx);             // again: brought to the front, not reloaded
//   Screens().Unload<frmProcessDTR>();              // as closing the window does
//
// - Load<T>(args...) creates T with args (only when no T is loaded) and runs its load handling:
//   T's public Form_Load() when it has one. A Form_Load that throws leaves nothing loaded and the
//   error goes on to the caller. Touching a screen that is not loaded is Load<T>().
// - Show<T>(args...) loads T and shows it as a modeless child window of the MDI area (a
//   top-level window when no area is set); when T is already loaded it is shown and brought to
//   the front, without running Form_Load again.
//   A new child window opens where its screen's Placement says (platform/ui/Placement.h).
// - ShowApart<T>(args...) is Show for windows of their own (outside the MDI area).
// - ShowModal<T>(args...) loads T (a QDialog) and runs it with exec(); returns exec()'s result.
//   A dialog that only hides itself (accept(), reject(), done()) stays loaded, so the caller can
//   read it through Find<T>() and then Unload<T>(); a dialog that closes itself is gone.
// - Closing a screen (its close box, its own close(), Unload<T>(), UnloadAll()) asks the screen
//   (its closeEvent may ignore the close); when it closes, it is forgotten at once and destroyed,
//   with its MDI child window, so the next Show<T>() loads it afresh.
// - LoadedWindows() lists the loaded screens in load order; UnloadAll() closes them from the last
//   loaded back to the first and stops at a screen that refuses (returns false).
// - The screens' own keys win while one has the focus (ScreenKeys): Alt+letter of a caption of
//   the screen over the main window's menu, Enter on a focused button presses it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <typeindex>
#include <utility>
#include <vector>

class QDialog;
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tallora {

class ScreenRegistry : public QObject {
    Q_OBJECT
public:
    explicit ScreenRegistry(QMdiArea* area = nullptr, QObject* parent = nullptr);
    ~ScreenRegistry() override;

    void setMdiArea(QMdiArea* area) { m_area = area; }
    QMdiArea* MdiArea() const { return m_area; }

    template <class T, class... A> T* Load(A&&... args)
    {
        if (T* existing = Find<T>())
            return existing;
        T* w = new T(std::forward<A>(args)...);
        adopt(std::type_index(typeid(T)), w);
        try {
            if constexpr (requires(T& t) { t.Form_Load(); })
                w->Form_Load();
        } catch (...) {
            discard(w);
            throw;
        }
        return Find<T>();   // nullptr when the screen closed itself while loading
    }

    template <class T, class... A> T* Show(A&&... args)
    {
        T* w = Load<T>(std::forward<A>(args)...);
        if (w)
            showInArea(w);
        return w;
    }

    template <class T, class... A> T* ShowApart(A&&... args)
    {
        T* w = Load<T>(std::forward<A>(args)...);
        if (w)
            showApart(w);
        return w;
    }

    template <class T, class... A> int ShowModal(A&&... args)
    {
        T* w = Load<T>(std::forward<A>(args)...);
        if (!w)
            return 0;
        return execDialog(w);
    }

    template <class T> T* Find() const { return static_cast<T*>(find(std::type_index(typeid(T)))); }
    template <class T> bool IsLoaded() const { return Find<T>() != nullptr; }
    // Closes T when loaded; false when the screen refused.
    template <class T> bool Unload()
    {
        QWidget* w = Find<T>();
        return w ? CloseScreen(w) : true;
    }
    // Closes one loaded screen as its close box does; false when it refused.
    bool CloseScreen(QWidget* screen);

    QList<QWidget*> LoadedWindows() const;
    bool UnloadAll();

    // The MDI child window holding a screen (nullptr outside the area).
    QMdiSubWindow* SubWindowOf(const QWidget* screen) const;
    // The loaded screen that holds `widget` (itself or an ancestor in its window), else nullptr.
    QWidget* ScreenOf(QWidget* widget) const;

signals:
    void ScreenLoaded(QWidget* screen);
    void ScreenUnloaded(QWidget* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        std::type_index type;
        QPointer<QWidget> widget;
        QPointer<QMdiSubWindow> sub;
    };
    QWidget* find(std::type_index type) const;
    void adopt(std::type_index type, QWidget* w);
    void forget(QWidget* w);
    void discard(QWidget* w);
    void showInArea(QWidget* w);
    void showApart(QWidget* w);
    int execDialog(QWidget* w);

    QPointer<QMdiArea> m_area;
    std::vector<Entry> m_entries;
    bool m_keysInstalled = false;   // the screens' own keys (ScreenKeys), once a screen is loaded
};

// The program's registry (the main window gives it the MDI area).
ScreenRegistry& Screens();

} // namespace tallora
