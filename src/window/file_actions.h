#pragma once
// The buttons of "Sicherung auf Datenträger": save and load the settings file.

#include <QObject>
#include <QString>

namespace lumivox {

class AutomationEditors;
class PageContext;
class ScheduleEditor;
struct FileDialogSetup;

class FileActions : public QObject {
    Q_OBJECT
public:
    // The buttons are the switching-time page's (its face); the dialog
    // setups are read at each click, so they may be filled after this.
    FileActions(PageContext& context, ScheduleEditor& schedule, AutomationEditors& automation,
                const FileDialogSetup& saveDialog, const FileDialogSetup& openDialog);

    // Loads a settings file as the open button does after its dialog;
    // false when it was not taken (a fault, or the user said no).
    bool loadFile(const QString& path);

public slots:
    void SaveToDisk_ButtonClick();
    void Read_From_DiskClick();

signals:
    // The settings are now those of this file: the title names it.
    void fileNamed(const QString& path);
    // The settings were replaced by this file's.
    void fileLoaded(const QString& path);
    // The settings were written whole to this file.
    void fileSaved(const QString& path);

private:
    PageContext& context_;
    ScheduleEditor& schedule_;
    AutomationEditors& automation_;
    const FileDialogSetup& saveDialog_;
    const FileDialogSetup& openDialog_;
};

}  // namespace lumivox
