#include "automation/automation_editors.h"

#include <QEvent>
#include <QLabel>

#include "automation/editor_description.h"
#include "automation/heating_page.h"
#include "automation/list_mask_editor.h"
#include "automation/parameter_page.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

const char* const kBrightnessFields[] = {"BA_LuxAktuell", "DM_LuxAktuell", "DA_LuxAktuell"};
const char* const kBrightnessLabels[] = {"BA_Label5", "DM_Label4", "DA_Label4"};
const char* const kProfileLabels[] = {"AP_Label1", "AP_Label2", "AP_Label3"};

}  // namespace

AutomationEditors::AutomationEditors(PageContext& context, QWidget* pages) : context_(context), root_(pages)
{
    int order = 0;
    for (const EditorPage* editorPage : {&shadingPage(), &windRainPage(), &temperaturePage(), &heatingPage(), &manualPage()}) {
        QWidget* widget = page(QString::fromLatin1(editorPage->page));
        if (!widget)
            continue;
        Page built{widget, {}};
        std::vector<ListMaskEditor*> editors;
        for (const EditorDescription* editor : editorPage->editors) {
            built.editors.push_back(std::make_unique<ListMaskEditor>(context, widget, *editor, order++));
            editors.push_back(built.editors.back().get());
        }
        ListMaskEditor::linkSharedFields(editors);
        if (editorPage->decorate)
            editorPage->decorate(widget);
        pages_.push_back(std::move(built));
    }
    for (const char* name : kBrightnessFields)
        if (QWidget* field = control(root_, QString::fromLatin1(name)))
            field->installEventFilter(this);
    connect(&context, &PageContext::motorNamesChanged, this, &AutomationEditors::takeMotorNames);
    if (ListMaskEditor* heating = editor(QStringLiteral("Heiz")))
        connectWeekOverview(context.image(), page(QStringLiteral("Heizung_Maske")), *heating);
    parameterPage_ = std::make_unique<ParameterPage>(context, page(QStringLiteral("Parameter")));
    connect(parameterPage_.get(), &ParameterPage::profileChanged, this, &AutomationEditors::showProfileLabels);
}

QWidget* AutomationEditors::page(const QString& name) const
{
    return control(root_, name);
}

void AutomationEditors::redrawWeekOverview()
{
    if (QWidget* heating = page(QStringLiteral("Heizung_Maske")))
        lumivox::redrawWeekOverview(context_.image(), heating);
}

AutomationEditors::~AutomationEditors() = default;

void AutomationEditors::startUp()
{
    for (Page& page : pages_)
        for (auto& editor : page.editors)
            editor->startUp();
    parameterPage_->startUp();
    context_.LuxMittel = !context_.LuxMittel;
    toggleLuxMittel();   // captions from LuxMittel
}

void AutomationEditors::pageEntered(QWidget* widget)
{
    if (widget && widget == page(QStringLiteral("Parameter")))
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
    const bool alternative = context_.image().BearbeitetesProfil == 1;
    for (const char* name : kProfileLabels)
        if (QWidget* label = control(root_, QString::fromLatin1(name)))
            label->setVisible(alternative);
}

void AutomationEditors::toggleLuxMittel()
{
    context_.LuxMittel = !context_.LuxMittel;
    const QString caption = context_.LuxMittel ? QStringLiteral("Lux mittel") : QStringLiteral("Lux aktuell");
    for (const char* name : kBrightnessLabels)
        if (auto* label = control<QLabel>(root_, QString::fromLatin1(name)))
            label->setText(caption);
}

bool AutomationEditors::eventFilter(QObject* watched, QEvent* event)
{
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
