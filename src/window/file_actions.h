#pragma once
// The buttons of "Sicherung auf Datenträger": save and load the settings file.

#include <QObject>
#include <QString>
#include <array>

class QCheckBox;

namespace lumivox {

class TVirelta;

class FileActions : public QObject {
    Q_OBJECT
public:
    explicit FileActions(TVirelta& window);

    // The 32 group boxes into the model's masks and back; the transfers
    // use them too.
    void packGroupMasks();
    void unpackGroupMasks();
    // Loads a settings file as the open button does after its dialog.
    void loadFile(const QString& path);

public slots:
    void SaveToDisk_ButtonClick();
    void Read_From_DiskClick();

private:
    // CheckBox1 .. CheckBox32 of the group page, or nothing while that page
    // does not exist; the model's masks are then the only copy.
    std::array<QCheckBox*, 32> groupBoxes() const;

    TVirelta& window_;
};

}  // namespace lumivox
