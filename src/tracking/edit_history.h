#pragma once
// Undo and redo for every change to the window's settings. Steps are found,
// not announced: before each press of a key or a mouse button, and once the
// event loop is idle after one, the image is compared with the one the last
// step left; a difference is a step. So every editor, copy and load is
// covered without each of them knowing. A text field being typed in keeps
// its own undo until the edit is finished. Transfers and loads name their
// step themselves.
//
// Undo never weakens the upload: transfers are not undone on the
// controller, so while the controller's settings are known (read from it
// or acknowledged by it) a restored record is flagged exactly when it
// differs from them, and otherwise keeps the flags its step left.

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>

#include "core/settings_image.h"

namespace lumivox {

class EditHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kSteps = 200;

    // Where the settings came from: what the upload's question and the title
    // say. Kept with each step, so that undoing a load or a download
    // restores it.
    struct Origin {
        int source = 0;          // the window's own account of it
        std::string identity;    // the controller read last
        QString title;
    };
    struct Access {
        std::function<Origin()> origin;
        std::function<void(const Origin&)> restoreOrigin;
        // Shows the image on every page after an undo or redo.
        std::function<void()> showImage;
    };

    EditHistory(SettingsImage& image, Access access, QObject* parent = nullptr);
    ~EditHistory() override;

    QUndoStack& stack() { return stack_; }

    // What changed since the last step becomes one, named so (else by what
    // differs). Nothing when nothing changed.
    void record(const QString& name = {});
    // The image as it is now is where the history stands: a start-up or a
    // change that is not a step (a transfer's flags).
    void reset();
    // While a transfer runs, its frames are not steps.
    void suspend();
    void resume();

    void controllerHolds(const SettingsImage& settings);
    void controllerUnknown();
    // What the controller holds, where it is known; else null.
    const SettingsImage* controllerSettings() const { return known_ ? &*known_ : nullptr; }

    // The step's text when one image becomes another: "Schaltzeiten Mo,
    // Motor 1 "Wohnen", Nr. 1", "… und 3 weitere".
    static QString describe(const SettingsImage& before, const SettingsImage& after);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Step;
    void restore(const SettingsImage& image, const Origin& origin);
    void recordSoon();

    SettingsImage& image_;
    Access access_;
    SettingsImage committed_;   // the image as the last step left it
    Origin committedOrigin_;
    std::optional<SettingsImage> known_;
    QUndoStack stack_;
    int suspended_ = 0;
    bool restoring_ = false;
    bool pending_ = false;
};

}  // namespace lumivox
