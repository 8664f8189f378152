/*
 * Turns changes to the window's settings image into undo steps by watching every event of the
 * application. Before presses, and once the event loop is idle after releases, wheel turns and
 * lost focus, record compares the image with committed_, the state the last step left, and pushes
 * a Step holding both images and their origins. Undo and redo go through restore, which replaces
 * the image, keeps the edited profile, recomputes flags and moves committed_ to the result.
 * suspended_ counts running transfers, restoring_ blocks steps during a restore, and pending_ lets
 * only one deferred record wait at a time.
 */
#include "tracking/edit_history.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QUndoCommand>

#include "core/record_tables.h"
#include "file/settings_diff.h"
#include "tracking/log.h"

namespace lumivox {

Q_LOGGING_CATEGORY(lcTracking, "lumivox.tracking", QtWarningMsg)

namespace {

// A key press here is typing: the field keeps its own undo until the edit ends.
bool typingInto(QWidget* focus, const QKeyEvent* key)
{
    // Without a focus widget no key is typing, so a press closes the step.
    if (!focus)
        return false;
    const bool textField = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                           qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
                           (qobject_cast<QComboBox*>(focus) && static_cast<QComboBox*>(focus)->isEditable());
    if (!textField)
        return false;
    // Keys that finish or leave an edit count as not typing and so close the step; any other key
    // in a text field is typing.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        return true;
    }
}

}  // namespace

class EditHistory::Step : public QUndoCommand {
public:
    Step(EditHistory& history, const QString& name, SettingsImage before, Origin beforeOrigin, SettingsImage after,
         Origin afterOrigin)
        : QUndoCommand(name), history_(history), before_(std::move(before)), after_(std::move(after)),
          beforeOrigin_(std::move(beforeOrigin)), afterOrigin_(std::move(afterOrigin))
    {
    }
    void undo() override { history_.restore(before_, beforeOrigin_); }
    // QUndoStack::push calls redo at once, and that first call must not restore anything.
    void redo() override
    {
        // Pushed after it happened: the first redo is the edit itself.
        if (done_)
            history_.restore(after_, afterOrigin_);
        done_ = true;
    }

private:
    EditHistory& history_;
    SettingsImage before_, after_;
    Origin beforeOrigin_, afterOrigin_;
    bool done_ = false;
};

// committed_ starts as a copy of the image, so the first step runs from the state at construction.
EditHistory::EditHistory(SettingsImage& image, Access access, QObject* parent)
    : QObject(parent), image_(image), access_(std::move(access)), committed_(image)
{
    // Beyond 200 steps the stack drops the oldest.
    stack_.setUndoLimit(kSteps);
    committedOrigin_ = access_.origin();
    qApp->installEventFilter(this);
}

EditHistory::~EditHistory()
{
    qApp->removeEventFilter(this);
}

QString EditHistory::describe(const SettingsImage& before, const SettingsImage& after)
{
    const std::vector<SettingsDifference> differences = compareSettings(before, after);
    if (differences.empty())
        return QStringLiteral("Einstellungen");
    const SettingsDifference& first = differences.front();
    QString text = QString::fromStdString(first.label.empty() ? first.place : first.place + ": " + first.label);
    // The first difference is named and the other changed records are counted, e.g. differences in
    // four records give "… und 3 weitere".
    const int more = changedRecords(differences) - 1;
    if (more > 0)
        text += QStringLiteral(" und %1 weitere").arg(more);
    return text;
}

void EditHistory::record(const QString& name)
{
    // Cleared first, so a waiting recordSoon does nothing once record has run, even if this call
    // makes no step.
    pending_ = false;
    // While a transfer runs or a restore is showing its image, no step is made and committed_
    // stays where it was.
    if (suspended_ > 0 || restoring_)
        return;
    const Origin origin = access_.origin();
    if (sameSettings(committed_, image_)) {
        // Flags or the editing profile only: no step, but the next one starts here.
        committed_ = image_;
        committedOrigin_ = origin;
        return;
    }
    const QString text = name.isEmpty() ? describe(committed_, image_) : name;
    qCDebug(lcTracking) << "edit step:" << text;
    // The step gets copies of committed_ and image_ as before and after, so committed_ can move on
    // right below.
    stack_.push(new Step(*this, text, committed_, committedOrigin_, image_, origin));
    committed_ = image_;
    committedOrigin_ = origin;
}

void EditHistory::reset()
{
    committed_ = image_;
    committedOrigin_ = access_.origin();
}

void EditHistory::suspend()
{
    // Only the outermost suspend records; nested calls just count, and each needs its own resume.
    if (suspended_ == 0)
        record();   // what was edited before the transfer is a step of its own
    ++suspended_;
}

void EditHistory::resume()
{
    if (suspended_ > 0)
        --suspended_;
}

void EditHistory::controllerHolds(const SettingsImage& settings)
{
    known_ = settings;
}

void EditHistory::controllerUnknown()
{
    known_.reset();
}

void EditHistory::restore(const SettingsImage& image, const Origin& origin)
{
    // Any record reached while the restored image is shown makes no step.
    restoring_ = true;
    SettingsImage next = image;
    next.BearbeitetesProfil = image_.BearbeitetesProfil;   // what the user looks at stays
    // With known controller settings, flags follow exactly what differs from them; otherwise the
    // flags now set are kept as well.
    if (known_)
        flagDifferencesFrom(next, *known_);
    else
        addFlagsOf(next, image_);   // what is flagged now may be all another controller has of it
    // Assigned through the reference, so the window's own image changes.
    image_ = next;
    access_.restoreOrigin(origin);
    access_.showImage();
    // Whatever showing it wrote back belongs to the restored state.
    committed_ = image_;
    committedOrigin_ = origin;
    restoring_ = false;
}

void EditHistory::recordSoon()
{
    // A timer is already waiting, so a second one is not started.
    if (pending_)
        return;
    pending_ = true;
    // Runs when the event loop is next idle, after the release or wheel has made its change;
    // pending_ is checked again because a press may have recorded in between.
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            record();
    });
}

bool EditHistory::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        record();   // what came before is its own step
        break;
    case QEvent::KeyPress:
        // Typing in a text field makes no step; the field keeps its own undo until Return, Tab,
        // Escape or focus loss.
        if (!typingInto(QApplication::focusWidget(), static_cast<QKeyEvent*>(event)))
            record();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        recordSoon();
        break;
    case QEvent::KeyRelease:
        if (!typingInto(QApplication::focusWidget(), static_cast<QKeyEvent*>(event)))
            recordSoon();
        break;
    case QEvent::FocusOut:   // a finished edit in a text field
        recordSoon();
        break;
    default:
        break;
    }
    // The filter only watches: every event still reaches its object.
    return QObject::eventFilter(watched, event);
}

}  // namespace lumivox
