// The page "Hand-, Tast-, Reversier-Autom." warns that an arrow drives a
// motor at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

#include "widgets/scripted_dialogs.h"
#include "widgets/widgets.h"
#include "window/main_window.h"

using namespace lumivox;

TEST(ManualPage, WarnsAboveTheListsWithoutCoveringThem)
{
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
    window.show();
    // Making the manual page current first means the visibility check below reflects a page that
    // is actually shown.
    window.pageControl()->setCurrentWidget(window.page(QStringLiteral("Handsteuerung_Maske")));
    auto* notice = control<QLabel>(&window, QStringLiteral("HS_Hinweis"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Handbetrieb: ein Klick fährt den Motor sofort"));
    EXPECT_TRUE(notice->isVisible());
    const QWidget* group = notice->parentWidget();
    EXPECT_EQ(group->objectName(), QStringLiteral("Handsteuerung"));
    // The notice must lie wholly inside its group's contents rect, and its text must fit its own
    // width so that no part of it is cut off.
    EXPECT_TRUE(group->contentsRect().contains(notice->geometry()));
    EXPECT_LE(notice->fontMetrics().horizontalAdvance(notice->text()), notice->contentsRect().width());
    // Only direct children of the group are compared with the notice. A failure names the sibling
    // that it overlaps.
    for (const QWidget* other : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != notice)
            EXPECT_FALSE(notice->geometry().intersects(other->geometry())) << qPrintable(other->objectName());

    // Turning to another page must hide the notice, so it is seen only while the manual page is
    // current.
    window.pageControl()->setCurrentWidget(window.page(QStringLiteral("Parameter")));
    EXPECT_FALSE(notice->isVisible());
}
