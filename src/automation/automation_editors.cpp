/*
 * Builds the list-and-mask editors of the automation pages and the parameter page from the page
 * tables, then passes page events on to them. The constructor walks five page descriptions in a
 * fixed order. On every page that exists, it creates one ListMaskEditor per description, links
 * their shared fields and collects brightness fields, captions and other controls into the face.
 * Afterwards, page switches, downloads and motor-name changes reach the editors by page widget or
 * by prefix. LuxMittel in the context decides whether brightness captions read mean or current,
 * and a press on any brightness field flips it.
 */
#include "automation/automation_editors.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "automation/editor_description.h"
#include "automation/heating_page.h"
#include "automation/list_mask_editor.h"
#include "automation/parameter_page.h"
#include "widgets/page_context.h"

namespace lumivox {

AutomationEditors::AutomationEditors(PageContext& context, const AutomationPages& pages)
    : context_(context), widgets_(pages)
{
    // Counts across all pages, so every editor gets a distinct index that rises in page-table
    // order.
    int order = 0;
    for (const EditorPage* editorPage : {&shadingPage(), &windRainPage(), &temperaturePage(), &heatingPage(), &manualPage()}) {
        // A pointer to member picks this page's widget out of the pages the window built; a null
        // widget skips the page and all its editors.
        QWidget* widget = widgets_.*editorPage->widget;
        if (!widget)
            continue;
        Page built{editorPage->page, widget, {}};
        // Raw pointers to this page's editors only, for linking and decorating; the unique_ptrs in
        // built keep the ownership.
        std::vector<ListMaskEditor*> editors;
        for (const EditorDescription* editor : editorPage->editors) {
            built.editors.push_back(std::make_unique<ListMaskEditor>(context, widget, *editor, order++));
            editors.push_back(built.editors.back().get());
        }
        // Fields are linked only among editors of the same page.
        ListMaskEditor::linkSharedFields(editors);
        // A mask's live fields show the brightness.
        for (const ListMaskEditor* e : editors)
            for (const ListMaskEditor::LiveField& live : e->liveFields()) {
                face_.fields(LiveValue::Brightness) << live.field;
                face_.brightnessCaptions << live.caption;
                // Routes presses on these fields to eventFilter, which flips the brightness
                // captions.
                live.field->installEventFilter(this);
            }
        if (editorPage->decorate)
            editorPage->decorate(widget, editors, face_);
        pages_.push_back(std::move(built));
    }
    connect(&context, &PageContext::motorNamesChanged, this, &AutomationEditors::takeMotorNames);
    // Looked up only after all pages are built; it stays null when the heating page was left out,
    // and then no week overview is wired.
    heating_ = editor(QStringLiteral("Heiz"));
    if (heating_ && face_.weekOverview)
        connectWeekOverview(context.image(), *face_.weekOverview, *heating_);
    parameterPage_ = std::make_unique<ParameterPage>(context, widgets_.parameter);
    parameterPage_->fillFace(face_);
    connect(parameterPage_.get(), &ParameterPage::profileChanged, this, &AutomationEditors::showProfileLabels);
}

QWidget* AutomationEditors::page(const QString& name) const
{
    // The parameter page has no entry in pages_, so its name is matched first.
    if (name == QLatin1String("Parameter"))
        return widgets_.parameter;
    for (const Page& p : pages_)
        if (name == QLatin1String(p.name))
            return p.widget;
    return nullptr;
}

void AutomationEditors::redrawWeekOverview()
{
    if (heating_ && face_.weekOverview)
        lumivox::redrawWeekOverview(context_.image(), *face_.weekOverview, *heating_);
}

AutomationEditors::~AutomationEditors() = default;

void AutomationEditors::startUp()
{
    for (Page& page : pages_)
        for (auto& editor : page.editors)
            editor->startUp();
    parameterPage_->startUp();
    // This flip and the one in toggleLuxMittel cancel out, so LuxMittel keeps its value and only
    // the captions get set from it.
    context_.LuxMittel = !context_.LuxMittel;
    toggleLuxMittel();   // captions from LuxMittel
}

void AutomationEditors::pageEntered(QWidget* widget)
{
    // The parameter page is handled here alone, because the loop below finds no Page for its
    // widget.
    if (widget && widget == widgets_.parameter)
        parameterPage_->ParameterEnter();
    for (Page& page : pages_) {
        if (page.widget != widget)
            continue;
        for (auto& editor : page.editors)
            editor->pageRefresh();
        showProfileLabels();
    }
}

void AutomationEditors::refreshPage(const QString& pageName)
{
    // An unknown name gives null, which matches no page, so nothing is refreshed.
    pageEntered(page(pageName));
}

void AutomationEditors::rebuildList(const QString& prefix)
{
    if (ListMaskEditor* e = editor(prefix))
        e->rebuildList();
}

ListMaskEditor* AutomationEditors::editor(const QString& prefix) const
{
    for (const Page& page : pages_)
        for (const auto& editor : page.editors)
            if (prefix == QLatin1String(editor->description().prefix))
                return editor.get();
    return nullptr;
}

void AutomationEditors::showProfileLabels()
{
    // The profile labels are visible only while profile 1 is the one being edited.
    const bool alternative = context_.image().BearbeitetesProfil == 1;
    for (QLabel* label : face_.profileLabels)
        label->setVisible(alternative);
}

void AutomationEditors::toggleLuxMittel()
{
    context_.LuxMittel = !context_.LuxMittel;
    const QString caption = context_.LuxMittel ? QStringLiteral("Lux mittel") : QStringLiteral("Lux aktuell");
    for (QLabel* label : face_.brightnessCaptions)
        if (label)
            label->setText(caption);
}

bool AutomationEditors::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses flip the captions. The event is passed on unchanged, and QObject's default
    // filter does not consume it.
    if (event->type() == QEvent::MouseButtonPress)
        toggleLuxMittel();
    return QObject::eventFilter(watched, event);
}

void AutomationEditors::takeMotorNames()
{
    for (Page& page : pages_)
        for (auto& editor : page.editors)
            editor->takeMotorNames();
}

}  // namespace lumivox
