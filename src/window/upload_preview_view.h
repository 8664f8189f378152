#pragma once
// "Was wird gesendet?" beside "PC --> Steuerung": a dialog listing what the
// next upload would send, from the upload's own plan. It sends nothing.

#include <QObject>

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

public slots:
    void Vorschau_ButtonClick();

private:
    const ControllerLink& link_;
    const SettingsImage& image_;
    QWidget* dialogParent_;
    QDialog* dialog_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace lumivox
