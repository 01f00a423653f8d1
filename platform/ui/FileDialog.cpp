#include "platform/ui/FileDialog.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tallora {

namespace {
ServiceSlot<FileDialogService, DesktopFileDialogs> g_fileDialogs;

// A folder's or a file's icon, and its type from its ending: nothing is read from the file.
class NamesOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override { return QFileIconProvider::icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QStringLiteral("Folder");
        const QString ending = info.suffix();
        return ending.isEmpty() ? QStringLiteral("File") : ending.toUpper() + QStringLiteral(" File");
    }
};

// The folder a dialog without one of its own opens: the last one a file was chosen in, else the
// working folder.
QString& LastFolder()
{
    static QString folder;
    return folder;
}
} // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                            const QStringList& nameFilters, bool save)
{
    // A dialog lists a folder as soon as it is made, with the types Qt reads from the files: it is
    // made over an empty folder, and shown the wanted one once it names files by their names.
    static NamesOnlyIcons icons;
    const QTemporaryDir empty;
    auto dialog = std::make_unique<QFileDialog>(parent, title, empty.isValid() ? empty.path() : QDir::rootPath());
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setIconProvider(&icons);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    dialog->setDirectory(!folder.isEmpty() ? folder : !LastFolder().isEmpty() ? LastFolder() : QDir::currentPath());
    return dialog;
}

QString ChooseFileName(QWidget* parent, const QString& title, const QString& folder, const QStringList& nameFilters,
                       bool save)
{
    const auto dialog = MakeFileDialog(parent, title, folder, nameFilters, save);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    const QString chosen = dialog->selectedFiles().constFirst();
    LastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

FileDialogService& FileDialogs() { return g_fileDialogs.Get(); }
FileDialogService* SetFileDialogService(FileDialogService* service) { return g_fileDialogs.Install(service); }

QStringList NameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';')))
            if (!p.trimmed().isEmpty()) patterns << p.trimmed();
        if (description.isEmpty() || patterns.isEmpty()) continue;
        out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

std::optional<QString> DesktopFileDialogs::OpenFileName(const QString& filter, const QString& title)
{
    QStringList filters = NameFilters(filter);
    filters << QStringLiteral("All Files (*)");
    const QString name = ChooseFileName(QApplication::activeWindow(), title, QString(), filters, false);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

} // namespace tallora
