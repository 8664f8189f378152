// The help file the program ships: every section a button asks for stands in
// it once, spelled exactly, before the end marker.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "help/help_topics.h"

using namespace lumivox;

namespace {

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::size_t occurrences(const std::string& text, std::string_view word)
{
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(ShippedHelpFile, HasEveryTitleOnceBeforeTheEndMarker)
{
    const std::string text = readFile(LUMIVOX_BUILT_HELP_FILE);
    ASSERT_FALSE(text.empty()) << LUMIVOX_BUILT_HELP_FILE;
    ASSERT_EQ(occurrences(text, kHelpEndMarker), 1u);
    const std::size_t end = text.find(kHelpEndMarker);
    for (const HelpTopic& topic : helpTopics()) {
        SCOPED_TRACE(topic.title);
        EXPECT_EQ(occurrences(text, topic.title), 1u);
        EXPECT_LT(text.find(topic.title), end);
    }
}

TEST(HelpTopics, ButtonsAndTitlesAreUnique)
{
    std::set<std::string> buttons;
    std::set<std::string> titles;
    for (const HelpTopic& topic : helpTopics()) {
        EXPECT_TRUE(buttons.insert(topic.button).second) << topic.button;
        EXPECT_TRUE(titles.insert(topic.title).second) << topic.title;
        EXPECT_EQ(helpTopicFor(topic.button), &topic);
    }
    EXPECT_EQ(helpTopicFor("Help_Unknown"), nullptr);
}
