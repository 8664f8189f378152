#pragma once
// The window's page area without the window: empty named pages in a parent
// widget, an image, scripted dialogs and the page context over them, so a
// page or editor can be built and driven on its own.

#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

#include "core/settings_image.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"

namespace lumivox::testing {

struct PageArea {
    ScriptedDialogs dialogs;
    SettingsImage image;
    QWidget area;
    PageContext context{image, dialogs, &area};

    explicit PageArea(std::initializer_list<const char*> pageNames)
    {
        auto* layout = new QVBoxLayout(&area);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const char* name : pageNames) {
            auto* page = new QWidget(&area);
            page->setObjectName(QString::fromLatin1(name));
            layout->addWidget(page);
        }
    }

    QWidget* page(const char* name) { return control(&area, QString::fromLatin1(name)); }
};

}  // namespace lumivox::testing
