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
#include <optional>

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

class DesktopFileDialogs : public FileDialogService {
public:
    std::optional<QString> OpenFileName(const QString& filter, const QString& title) override;
};

} // namespace tallora
