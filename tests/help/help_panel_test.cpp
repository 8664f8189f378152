// The help panel over the whole window, with a small help file of its own
// or the one the build ships.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>

#include "help/help_panel.h"
#include "widgets/dialogs.h"
#include "widgets/scripted_dialogs.h"
#include "window/main_window.h"

using namespace lumivox;

namespace {

// Counts the times a widget is hidden.
struct HideCounter : QObject {
    // Counts QEvent::Hide events on the filtered object; it stays at 0 as long as the panel only
    // swaps its text in place.
    int hides = 0;
    // Returning false passes every event on to the widget, so the filter counts hides and never
    // blocks one.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// A button name that has no topic records a failure through EXPECT_NE, which does not end the
// test.
const HelpTopic& topic(const char* button)
{
    const HelpTopic* found = helpTopicFor(button);
    EXPECT_NE(found, nullptr) << button;
    return *found;
}

// Each test gets a fresh window that is handed the scripted dialogs, so any message the panel
// raises is recorded in dialogs.shown and does not block. The help file lives in a temporary
// directory that is removed with the fixture.
struct Help : ::testing::Test {
    ScriptedDialogs dialogs;
    TVirelta window{&dialogs};
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir already exists when this path is built
    // inside it.
    QString file = dir.filePath(QStringLiteral("Lumivox.hlp"));

    void SetUp() override
    {
        // The window is shown before any topic is asked for, so isVisible and geometry in the
        // tests describe a laid-out widget rather than one that was never shown.
        window.show();
        // The path is set before the file exists; that works because the panel reads the file only
        // when a topic is shown, as FileIsReadAnewAtEveryShowing checks.
        window.help().setHelpFile(file);
        // Long sections, so that every title needs the view scrolled to it.
        QString text;
        // The third title is written in lower case, while the Help_GZS topic looks for a
        // capitalised title, so that section can never be found; the case test depends on this.
        for (const char* title : {"[Proportionale Temperatursteuerung]", "[Innen-Temperatursteuerung]",
                                  "[gruppen-zentralsteuerung]", "[Zufalls-Steuerung]"}) {
            text += QString::fromUtf8(title) + QLatin1Char('\n');
            // Each section has one title line and 60 filler lines, so the file has 4 × 61 + 1 =
            // 245 lines; that is far more than any panel shows, so a title reaches the top only if
            // the view scrolls there.
            for (int line = 0; line < 60; ++line)
                text += QStringLiteral("Zeile %1\n").arg(line);
        }
        // The end marker is the last block of the file; a failed search must leave the text cursor
        // on it.
        writeHelp(text + QStringLiteral("[Ende Dokument]\n"));
    }

    // The file is truncated on opening, so a shorter rewrite leaves no tail of the earlier
    // content. ASSERT_TRUE in a void helper returns only from the helper, and the calling test
    // goes on.
    void writeHelp(const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // The QString overload always encodes as UTF-8; tests that need another encoding call the byte
    // overload directly.
    void writeHelp(const QString& text) { writeHelp(text.toUtf8()); }

    QTextBrowser* box() { return window.helpBox(); }
    // The panel is driven through showTopic, and the button widgets are not involved; only the
    // last test clicks a real button.
    void click(const char* button) { window.help().showTopic(topic(button)); }
    // The line at the top of the panel's view.
    QString topLine() { return box()->cursorForPosition(QPoint(4, 4)).block().text(); }
};

}  // namespace

TEST_F(Help, SecondClickOnTheSameButtonHidesAndAnotherTopicReplaces)
{
    // The counter is on the browser itself, so it also counts a hide followed by a show during a
    // topic switch.
    HideCounter counter;
    box()->installEventFilter(&counter);

    click("Help_PT");
    ASSERT_TRUE(box()->isVisible());
    EXPECT_EQ(topLine(), QStringLiteral("[Proportionale Temperatursteuerung]"));
    // Showing a topic gives the browser keyboard focus.
    EXPECT_EQ(window.focusWidget(), box());

    click("Help_IT");
    EXPECT_TRUE(box()->isVisible());
    // A different topic replaces the text while the panel stays up, with no hide event in between.
    EXPECT_EQ(counter.hides, 0);
    EXPECT_EQ(window.help().currentTopic(), QStringLiteral("[Innen-Temperatursteuerung]"));
    EXPECT_EQ(topLine(), QStringLiteral("[Innen-Temperatursteuerung]"));

    // A second click on the topic already shown hides the panel, and the topic is kept as current.
    click("Help_IT");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(window.help().currentTopic(), QStringLiteral("[Innen-Temperatursteuerung]"));
    // No message may have been raised; on failure the recorded texts are printed one per line.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Help, HiddenByAClickIntoTheTextOrAPageChangeShowsAgainAtOneClick)
{
    // These are the two ways the panel is hidden without its button: a press inside the text, and
    // a change of page in the window's page control.
    const std::function<void()> hiders[] = {
        [this] {
            // A synthetic left press at (20, 20) is sent straight to the viewport, the widget that
            // receives the browser's mouse input.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box()->viewport(), &press);
        },
        [this] { window.pageControl()->setCurrentIndex(1); },
    };
    for (const auto& hide : hiders) {
        // Every round starts on page 0, so the page-change hider really changes the index; setting
        // the current index again would not count as a change.
        window.pageControl()->setCurrentIndex(0);
        click("Help_PT");
        ASSERT_TRUE(box()->isVisible());
        hide();
        EXPECT_FALSE(box()->isVisible());
        EXPECT_EQ(window.help().currentTopic(), QStringLiteral("[Proportionale Temperatursteuerung]"));
        // After a hide from elsewhere, one click shows the same topic again; it is not treated as
        // the second click that hides.
        click("Help_PT");
        EXPECT_TRUE(box()->isVisible());
        // Hiding directly makes every round start from the same hidden state.
        box()->hide();
    }
}

TEST_F(Help, PanelTakesThePlaceOfItsTopic)
{
    const struct {
        const char* button;
        QRect geometry;
    } cases[] = {
        {"Help_GZS", QRect(200, 6, 580, 275)},
        {"Help_ZufallSpanne", QRect(352, 190, 441, 90)},
        {"Help_FS", QRect(352, 0, 441, 505)},
    };
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(box()->geometry(), c.geometry) << c.button;
        // Even the low panel of the random control has its title at the top.
        if (c.geometry.height() == 90) {
            EXPECT_EQ(topLine(), QStringLiteral("[Zufalls-Steuerung]"));
        }
    }
}

TEST_F(Help, PanelStaysInsideAWindowSmallerThanItsPlace)
{
    // At this size the 441-pixel width of the Help_FS place still fits, but the 505-pixel height
    // may not.
    window.resize(600, 400);
    click("Help_FS");
    EXPECT_TRUE(window.rect().contains(box()->geometry()));
    EXPECT_EQ(box()->width(), 441);
    // The expected height is 505 cut to whatever height the window actually took after resize, so
    // the check holds even if the platform did not apply 400 exactly.
    EXPECT_EQ(box()->height(), std::min(505, window.height()));
}

TEST_F(Help, TitleInAnotherCaseIsNotFoundAndTheViewStandsAtTheEndMarker)
{
    // The topic asks for "[Gruppen-Zentralsteuerung]" while the file holds it in lower case; the
    // search is case-sensitive, so the panel still shows but finds no title.
    click("Help_GZS");
    ASSERT_TRUE(box()->isVisible());
    EXPECT_EQ(window.help().currentTopic(), QStringLiteral("[Gruppen-Zentralsteuerung]"));
    EXPECT_NE(topLine(), QStringLiteral("[gruppen-zentralsteuerung]"));
    // A failed search leaves the text cursor on the last block, the end marker.
    EXPECT_EQ(box()->textCursor().block().text(), QStringLiteral("[Ende Dokument]"));
}

TEST_F(Help, FileIsReadAnewAtEveryShowing)
{
    click("Help_PT");
    // The new content lacks the title of Help_IT, but the next showing must still load it, which
    // proves the file is not cached.
    writeHelp(QStringLiteral("[Proportionale Temperatursteuerung]\nNeu geschrieben\n[Ende Dokument]\n"));
    click("Help_IT");
    EXPECT_TRUE(box()->toPlainText().contains(QStringLiteral("Neu geschrieben")));
}

TEST_F(Help, FileInTheOldWindowsCodePageReads)
{
    // The bytes are written raw, not through toUtf8, so the panel has to decode them in the
    // single-byte code page the test is named for; the expectations give the text they must turn
    // into.
    writeHelp(QByteArray("[Au\xDF" "en-Temperatursteuerung]\nF\xFChler au\xDF" "en\n[Ende Dokument]\n"));
    click("Help_AT");
    EXPECT_EQ(topLine(), QStringLiteral("[Außen-Temperatursteuerung]"));
    EXPECT_TRUE(box()->toPlainText().contains(QStringLiteral("Fühler außen")));
}

TEST_F(Help, AFileThatCannotBeReadReportsAndChangesNothing)
{
    // The state shown before the failures, to compare against afterwards.
    click("Help_GZS");
    const QString shownText = box()->toPlainText();
    const QRect shownAt = box()->geometry();

    // The subfolder was never created, so this file cannot be opened.
    const QString missing = dir.filePath(QStringLiteral("fehlt/Lumivox.hlp"));
    window.help().setHelpFile(missing);
    click("Help_PT");
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The message names the path with native separators.
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(QDir::toNativeSeparators(missing)));

    // Far too large to be a help file.
    window.help().setHelpFile(file);
    // A 5 MiB file opens, but loading it is refused, and that gives a different message from the
    // missing file.
    writeHelp(QByteArray(5 * 1024 * 1024, 'x'));
    click("Help_PT");
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Das Laden des Streams ist mißlungen"));

    // After both failures the panel still shows the last good topic, in its place and with its
    // text.
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->geometry(), shownAt);
    EXPECT_EQ(box()->toPlainText(), shownText);
    EXPECT_EQ(window.help().currentTopic(), QStringLiteral("[Gruppen-Zentralsteuerung]"));
}

TEST_F(Help, EveryTopicOfTheShippedFileComesToTheTop)
{
    window.help().setHelpFile(QStringLiteral(LUMIVOX_BUILT_HELP_FILE));
    for (const HelpTopic& t : helpTopics()) {
        window.help().showTopic(t);
        EXPECT_TRUE(box()->isVisible()) << t.button;
        // The last sections cannot scroll up to the top; they show whole.
        QScrollBar* bar = box()->verticalScrollBar();
        // Below the maximum the view could scroll further, so the title must be at the top. At the
        // maximum the section may sit lower, so the check falls back to the block under the text
        // cursor.
        if (bar->value() < bar->maximum()) {
            EXPECT_EQ(topLine(), QString::fromUtf8(t.title)) << t.button;
        } else {
            EXPECT_EQ(box()->textCursor().block().text(), QString::fromUtf8(t.title)) << t.button;
        }
    }
    // Neither reading nor loading the shipped file may raise a message for any topic.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Help, EveryHelpButtonIsWiredAndLooksAlike)
{
    // The window "Messwerte" is built, with its "?", when it is first opened.
    auto* measurements = window.findChild<QAbstractButton*>(QStringLiteral("Messwerte_Button"));
    ASSERT_NE(measurements, nullptr);
    // Clicking creates that window, and with it its "?" button; without this click the lookup
    // below would find no button for that topic.
    measurements->click();
    for (const HelpTopic& t : helpTopics()) {
        const QString name = QString::fromLatin1(t.button);
        // Exactly one button per name across the whole window tree, so no two topics share a
        // button and none is missing.
        const auto buttons = window.findChildren<QAbstractButton*>(name);
        ASSERT_EQ(buttons.size(), 1) << t.button;
        QAbstractButton* button = buttons.front();
        EXPECT_EQ(button->text(), QStringLiteral("?"));
        EXPECT_EQ(button->toolTip(), QStringLiteral("Hilfe"));
        EXPECT_EQ(button->cursor().shape(), Qt::WhatsThisCursor);
        EXPECT_TRUE(button->styleSheet().contains(QStringLiteral("#FF00FF"))) << t.button;
    }
    // A real click reaches the panel.
    window.pageControl()->setCurrentIndex(1);
    auto* shading = window.findChild<QAbstractButton*>(QStringLiteral("Help_BA"));
    ASSERT_NE(shading, nullptr);
    // QAbstractButton::click emits clicked, so this checks the signal connection and not only
    // showTopic.
    shading->click();
    EXPECT_EQ(window.help().currentTopic(), QStringLiteral("[Beschattungs-Automatik]"));
}
