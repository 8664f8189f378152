#pragma once
// "Was wird gesendet?" beside "PC --> Steuerung": a dialog listing what the
// next upload would send, from the upload's own plan. It sends nothing.

#include <QObject>

class QDialog;
class QPlainTextEdit;

namespace lumivox {

class TVirelta;

class UploadPreviewView : public QObject {
    Q_OBJECT
public:
    // Finds Vorschau_Button on the window.
    explicit UploadPreviewView(TVirelta& window);

    QDialog* dialog() const { return dialog_; }

public slots:
    void Vorschau_ButtonClick();

private:
    TVirelta& window_;
    QDialog* dialog_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace lumivox
