#pragma once
// The file Open dialog, as one replaceable service (tests install a scripted one).
//
//   const std::optional<QString> name = FileDialogs().OpenFileName("Text Files(*.txt)|*.txt;|");
//
// The filter is written as the program writes it: pairs of "description|patterns" separated by
// "|" (patterns separated by ";"). The desktop dialog offers the filter's choices and, last,
// every file, so a clock's file with another ending can still be picked.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace tallora {

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's full path; nothing when the user cancels.
    virtual std::optional<QString> OpenFileName(const QString& filter, const QString& title) = 0;
};

FileDialogService& FileDialogs();
// Installs a service (nullptr goes back to the desktop one); returns the one installed before.
FileDialogService* SetFileDialogService(FileDialogService* service);

// The program's filter as the desktop dialog's name filters: "Text Files(*.txt) (*.txt)".
QStringList NameFilters(const QString& filter);

// Qt's own file dialog, naming the files it lists by their names alone: the plain one asks each
// file's type, and for a name that does not settle it reads the file's first bytes. Opened and
// closed beside the program's connection, the database file loses the locks the connection holds
// on it (a process's locks on a file go with any descriptor of it closed), and another program
// closing the same database then takes itself for the last one on it: it checks the log into the
// file and deletes it under this program's connection, which goes on with a log of its own nobody
// else reads. Every file dialog of the program is one of these. `save` asks for a file to write.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                            const QStringList& nameFilters, bool save);
// Shows one; the chosen file's full path, empty when the user cancels.
QString ChooseFileName(QWidget* parent, const QString& title, const QString& folder, const QStringList& nameFilters,
                       bool save);

class DesktopFileDialogs : public FileDialogService {
public:
    std::optional<QString> OpenFileName(const QString& filter, const QString& title) override;
};

} // namespace tallora
