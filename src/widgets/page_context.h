#pragma once
// What a page, an editor or a page's view is given: the settings image, the
// dialogs, the page area, and the events pages share. The window owns it and
// wires its events to the window's timers and views; a test builds one from
// an image and a parent widget.

#include <QObject>
#include <QPointer>

#include "core/settings_image.h"

class QWidget;

namespace lumivox {

class Dialogs;

class PageContext : public QObject {
    Q_OBJECT
public:
    // pageArea: the widget the pages stand in; a transfer locks it.
    PageContext(SettingsImage& image, Dialogs& dialogs, QWidget* pageArea);

    SettingsImage& image() const { return image_; }
    Dialogs& dialogs() const { return dialogs_; }
    QWidget* pageArea() const { return pageArea_; }

    // The brightness fields show the mean (true) or the current value.
    bool LuxMittel = true;

signals:
    // The image's motor names changed: every selector and list that shows a
    // motor name takes them again.
    void motorNamesChanged();
    // The image was replaced as a whole, from a settings file.
    void imageReplaced();
    // A transfer takes the line; pollStops: the poll and watchdog timers
    // stop for it (a download, the logbook); an upload pauses them itself.
    void transferStarted(bool pollStops);
    // The transfer ended: the window is usable again and the poll resumes.
    void transferEnded();

private:
    SettingsImage& image_;
    Dialogs& dialogs_;
    QPointer<QWidget> pageArea_;
};

}  // namespace lumivox
