// Content files gone from disk since they were added: which windows the send and preview name.
#include "controller_files/missing_content.h"
#include "model/records.h"
#include "sample_support.h"

#include <gtest/gtest.h>

using namespace ledsmith;

namespace {

panel_struct* windowNamed(program_struct& p, const QString& name) {
    for (int i = 0; i < p.window_count; ++i)
        if (p.windowAt(i)->panel_name.text() == name)
            return p.windowAt(i);
    return nullptr;
}

} // namespace

TEST(MissingContent, NamesGoneFilesOfTextWindowsInListOrder) {
    const auto sample = test::openSample();
    ASSERT_TRUE(sample->opened);
    play_list_struct& pl = sample->pl();
    EXPECT_TRUE(missingContent(pl).empty());

    program_struct& welcome = *pl.programAt(0);
    program_struct& notice = *pl.programAt(1);
    windowNamed(welcome, QStringLiteral("字幕-1"))->fileAt(0)->file_name = QStringLiteral("/nonexistent/a.rtf");
    windowNamed(notice, QStringLiteral("图文-1"))->fileAt(1)->file_name = QStringLiteral("/nonexistent/b.txt");
    windowNamed(notice, QStringLiteral("图文-1"))->fileAt(2)->file_name.clear(); // no file named: nothing gone
    // A clock draws without files: a stray entry in its list is not the operator's content.
    windowNamed(welcome, QStringLiteral("时间-1"))->addFileAfterCurrent(QStringLiteral("/nonexistent/c.txt"));

    const std::vector<MissingContent> all = missingContent(pl);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].program, 1);
    EXPECT_EQ(all[0].window, QStringLiteral("字幕-1"));
    EXPECT_EQ(all[1].program, 2);
    EXPECT_EQ(all[1].path, QStringLiteral("/nonexistent/b.txt"));
    EXPECT_EQ(missingContentLines(all), (QStringList{QStringLiteral("欢迎光临 / 字幕-1: /nonexistent/a.rtf"),
                                                     QStringLiteral("通知 / 图文-1: /nonexistent/b.txt")}));
    // One program only, as the preview asks.
    const std::vector<MissingContent> second = missingContent(pl, 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].programName, QStringLiteral("通知"));
    EXPECT_TRUE(missingContent(pl, 3).empty());
}
