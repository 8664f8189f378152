#pragma once
// "Vergleichen": the window's settings against a file, a snapshot of the
// record, the connected controller or the defaults, in the compare view;
// "Übernehmen" takes the checked fields into the window as one step.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/settings_image.h"

class QWidget;

namespace lumivox {

class CompareView;
class Dialogs;
class EditHistory;

class Comparisons : public QObject {
    Q_OBJECT
public:
    struct Window {
        SettingsImage& image;
        Dialogs& dialogs;
        EditHistory& history;
        QWidget* parent;
        // What the window's side is called: where its settings came from.
        std::function<QString()> label;
        // Starts reading the controller for a comparison (showController
        // follows when it was read whole).
        std::function<void()> readController;
        // Every page shows the image as it is now.
        std::function<void()> showImage;
        // A transfer writes the image: nothing is taken over meanwhile.
        std::function<bool()> busy;
    };
    explicit Comparisons(Window window);
    ~Comparisons() override;

    CompareView* view() const;

public slots:
    void withFile();
    void withSnapshot(const QString& vszPath, const QString& label);
    void withController();
    void withDefaults();
    // The controller's settings, read by SettingsTransferView::readForComparison.
    void showController(const SettingsImage& settings, const QString& type);

private:
    void show(const SettingsImage& other, const QString& otherLabel);
    void takeOver();
    // A settings file's image, or nothing after its message.
    bool load(const QString& path, SettingsImage& into);

    Window window_;
    QPointer<CompareView> view_;
    QString otherLabel_;
};

}  // namespace lumivox
