#pragma once
// "Was wird gesendet?" beside "PC --> Steuerung": a dialog listing what the
// next upload would send, from the upload's own plan. It sends nothing.

#include <QObject>
#include <functional>

class QDialog;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lumivox {

class ControllerLink;
struct SettingsImage;

class UploadPreviewView : public QObject {
    Q_OBJECT
public:
    // button: Vorschau_Button; the dialog opens over dialogParent.
    UploadPreviewView(const ControllerLink& link, const SettingsImage& image, QPushButton* button,
                      QWidget* dialogParent);

    QDialog* dialog() const { return dialog_; }
    // The controller's settings where they are known (read from it or
    // acknowledged by it), else null: against them the preview tells
    // whether anything was changed at all.
    void setControllerSettings(std::function<const SettingsImage*()> settings) { controllerSettings_ = std::move(settings); }

public slots:
    void Vorschau_ButtonClick();

private:
    const ControllerLink& link_;
    const SettingsImage& image_;
    QWidget* dialogParent_;
    QDialog* dialog_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    std::function<const SettingsImage*()> controllerSettings_;
};

}  // namespace lumivox
