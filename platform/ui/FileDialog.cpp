#include "platform/ui/FileDialog.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QFileDialog>

namespace tallora {

namespace {
ServiceSlot<FileDialogService, DesktopFileDialogs> g_fileDialogs;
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
    const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(),
                                                      filters.join(QStringLiteral(";;")));
    if (name.isEmpty()) return std::nullopt;
    return name;
}

} // namespace tallora
