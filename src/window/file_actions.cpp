#include "window/file_actions.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "automation/automation_editors.h"
#include "automation/list_mask_editor.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "schedule/schedule_editor.h"
#include "widgets/dialogs.h"
#include "widgets/page_context.h"

namespace lumivox {

FileActions::FileActions(PageContext& context, ScheduleEditor& schedule, AutomationEditors& automation,
                         const FileDialogSetup& saveDialog, const FileDialogSetup& openDialog)
    : context_(context), schedule_(schedule), automation_(automation), saveDialog_(saveDialog), openDialog_(openDialog)
{
    const ScheduleFace& face = schedule_.face();
    if (face.save)
        connect(face.save, &QPushButton::clicked, this, &FileActions::SaveToDisk_ButtonClick);
    if (face.load)
        connect(face.load, &QPushButton::clicked, this, &FileActions::Read_From_DiskClick);
}

void FileActions::SaveToDisk_ButtonClick()
{
    Dialogs& dialogs = context_.dialogs();
    const QString path = dialogs.saveFileName(saveDialog_.filter, saveDialog_.defaultSuffix);
    if (path.isEmpty())
        return;
    if (const QString refused = refusedSaveTarget(path); !refused.isEmpty()) {
        dialogs.error(refused);
        return;
    }
    if (QFileInfo::exists(path)
        && !dialogs.askYesNo(QDir::toNativeSeparators(path)
                             + QStringLiteral(" existiert. Wollen Sie die Datei überschreiben?"))) {
        dialogs.information(QStringLiteral("Die Daten wurden nicht gespeichert"));
        return;
    }
    QString message;
    if (!saveSettingsFile(path, context_.image(), &message)) {
        dialogs.error(message);
        return;
    }
    emit fileNamed(path);
    emit fileSaved(path);
}

void FileActions::Read_From_DiskClick()
{
    const QString path = context_.dialogs().openFileName(openDialog_.filter);
    if (!path.isEmpty())
        loadFile(path);
}

bool FileActions::loadFile(const QString& path)
{
    Dialogs& dialogs = context_.dialogs();
    // The image changes only when the whole file was read; after a fault
    // everything on screen stays as it was.
    QString message;
    SettingsImage loaded = context_.image();
    SettingsFileSummary summary;
    if (!loadSettingsFile(path, loaded, &message, &summary)) {
        dialogs.error(message);
        return false;
    }
    // A cut-off copy would mix with what the window holds: only on request.
    if (!summary.complete
        && !dialogs.confirm(QStringLiteral("Die Datei %1 ist unvollständig: sie endet im Abschnitt %2. Alle "
                                           "Einstellungen danach behalten ihre bisherigen Werte.\n\nTrotzdem laden?")
                                .arg(QDir::toNativeSeparators(path), fromWindows1252(summary.lastSection)))) {
        return false;
    }
    normalizeGroupMasks(loaded);   // as the group page's boxes hold them
    context_.image() = std::move(loaded);
    emit fileNamed(path);
    emit context_.imageReplaced();   // the group boxes follow it
    emit context_.motorNamesChanged();
    schedule_.refreshAfterLoad();
    // The heating editor shows its motor's record again, as a pick in Heiz_Raum does.
    if (ListMaskEditor* heating = automation_.editor(QStringLiteral("Heiz")))
        heating->motorPicked();
    emit fileLoaded(path);
    return true;
}

}  // namespace lumivox
