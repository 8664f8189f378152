#include "window/upload_preview_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text.h"
#include "window/file_actions.h"
#include "link/controller_link.h"
#include "window/link_view.h"
#include "link/upload_preview.h"
#include "window/main_window.h"
#include "widgets/widgets.h"

namespace lumivox {

UploadPreviewView::UploadPreviewView(TVirelta& window) : QObject(&window), window_(window)
{
    if (auto* button = control<QPushButton>(&window_, QStringLiteral("Vorschau_Button")))
        connect(button, &QPushButton::clicked, this, &UploadPreviewView::Vorschau_ButtonClick);
}

void UploadPreviewView::Vorschau_ButtonClick()
{
    if (!dialog_) {
        dialog_ = new QDialog(&window_);
        dialog_->setObjectName(QStringLiteral("Vorschau_Dialog"));
        dialog_->setWindowTitle(QStringLiteral("Was wird gesendet?"));
        dialog_->resize(860, 560);
        auto* layout = new QVBoxLayout(dialog_);
        text_ = new QPlainTextEdit(dialog_);
        text_->setObjectName(QStringLiteral("Vorschau_Text"));
        text_->setReadOnly(true);
        text_->setLineWrapMode(QPlainTextEdit::NoWrap);
        text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(text_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog_);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
        connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::hide);
        layout->addWidget(buttons);
    }
    const ControllerLink& link = window_.link().controller();
    QString text;
    if (link.state().LinkDown || link.features().MotorCount == 0) {
        // The upload does nothing without a controller, and what it would
        // send depends on the controller's kind, known from its identity.
        text = QStringLiteral("Keine Verbindung zur Steuerung: es wird nichts gesendet.");
    } else {
        // The upload takes the group masks from the group page's boxes too.
        window_.files().packGroupMasks();
        text = QStringLiteral("Steuerung: ") + fromWindows1252(link.features().Identity).trimmed() +
               QStringLiteral("\n") +
               QString::fromStdString(describe(previewUpload(window_.model(), link.features())));
    }
    text_->setPlainText(text);
    dialog_->show();
    dialog_->raise();
}

}  // namespace lumivox
