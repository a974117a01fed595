/*
 * Checks the library of groups and phrases against the files it keeps in a database folder: the
 * main SENTENCES file, its SENTENCES2 twin and the SENTENCESBACKUP copy, each ending in the
 * language code. A test usually writes a file or edits a library, then loads another library from
 * the same folder and compares the two trees as one-line outlines. Damaged files are followed
 * through being set aside, the restore from the backup and the messages to the user. The last
 * tests stay in memory and cover moves and change notices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "database/PhraseLibrary.h"

using namespace zazudi::database;
using zazudi::test::DatabaseFolder;

namespace {

// Single quotes and a line break after the declaration differ from what the library itself writes,
// so a file made here can be told from one it has saved.
std::string libraryFile(const std::string& items) {
    return "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<sentences version='1'>" + items + "</sentences>\r\n";
}

// The tree as one line: groups and phrases in order, a phrase's text after '=', children in [].
std::string outline(const std::vector<std::unique_ptr<PhraseNode>>& nodes) {
    std::string text;
    for (const auto& node : nodes) {
        if (!text.empty()) text += ", ";
        text += node->label + "/" + std::to_string(node->imageIndex);
        // A phrase with empty text still prints its equals sign, so a/0= is an empty phrase and
        // A/0 is a node without one.
        if (node->phrase) text += "=" + *node->phrase;
        // Each level of children gets its own brackets, so a phrase under a phrase shows as
        // brackets within brackets.
        if (!node->children.empty()) text += " [" + outline(node->children) + "]";
    }
    return text;
}

class PhraseLibraryTest : public ::testing::Test {
protected:
    PhraseLibraryTest() { folder_.create(); }

    // Gives a new object on the same folder at each call, so what a second library knows can only
    // have come through the files.
    PhraseLibrary library(const std::string& code = "ES") { return PhraseLibrary(folder_.path(), code); }

    DatabaseFolder folder_;
};

TEST(PhraseLibraryLanguage, OnlyCodesThatStayAFileNamePass) {
    const struct {
        const char* setting;
        const char* code;
    } cases[] = {
        {"", "ES"},        {"EN", "EN"},    {"pt", "pt"},       {"es_AR", "es_AR"}, {"pt-BR", "pt-BR"},
        {"../x", "ES"},    {"a/b", "ES"},   {"EN ", "ES"},      {"..", "ES"},       {"espa\xC3\xB1ol", "ES"},
        {"IT\\x", "ES"},   {".", "ES"},
    };
    // A setting that does not pass is not repaired but replaced whole by ES: the trailing blank in
    // "EN " is not trimmed off. Letter case is kept, as pt shows.
    for (const auto& row : cases) EXPECT_EQ(PhraseLibrary::languageCodeOf(row.setting), row.code) << row.setting;
}

// What the editor stores survives the file: XML's special characters and accents in labels, the
// Windows-1252 bytes (€ “ ” ñ) and line breaks inside a phrase, and a phrase of a phrase.
TEST_F(PhraseLibraryTest, WhatIsSavedReadsBackTheSame) {
    PhraseLibrary written = library();
    written.load();
    PhraseNode& group = written.addGroup("Ritmo & <conducci\xC3\xB3n> \"1\"");
    PhraseNode& phrase = written.addPhrase(group, "Frase \xC3\xA1");
    // Labels are given in UTF-8, where an accented letter takes two bytes, but the phrase holds
    // single Windows-1252 bytes, so the two must not be treated alike on the way to the file.
    written.setPhrase(phrase, std::string("{\\rtf1 \x80 \x93ni\xF1o\x94\r\nl\xEDnea 2\\par}\r\n"));
    PhraseNode& inner = written.addPhrase(phrase, "nivel 3");
    written.setPhrase(inner, std::string("{\\rtf1 tres}"));
    written.addGroup("");
    // Two groups, the phrase and the phrase inside it make 4; the group with an empty label counts
    // as well.
    EXPECT_EQ(written.save(), 4);

    PhraseLibrary read = library();
    read.load();
    EXPECT_EQ(outline(read.groups()), outline(written.groups()));
    // The outline does not show parent links, so the link is checked by itself: it must point to
    // the very node that owns the child.
    EXPECT_EQ(read.groups()[0]->children[0]->children[0]->parent, read.groups()[0]->children[0].get());
    EXPECT_EQ(folder_.read("SENTENCES2.ES"), folder_.read("SENTENCES.ES"));
    EXPECT_EQ(folder_.read("SENTENCESBACKUP.ES"), folder_.read("SENTENCES.ES"));
    EXPECT_TRUE(folder_.messages().errors.empty());
}

TEST_F(PhraseLibraryTest, ForeignNodesAreSkippedAndAGroupHoldsNoText) {
    folder_.write("SENTENCES.ES",
                  libraryFile("<!-- c -->\r\n  <item label='G' imageIndex='3' phrase='ignored'>"
                              "<note><item label='hidden' imageIndex='0' phrase='x'/></note>"
                              "<item label='P' imageIndex='0' phrase='{\\rtf1 p}'/>text</item>"
                              "<other label='O' imageIndex='0'/>"));
    PhraseLibrary read = library();
    read.load();
    // The item inside note is dropped along with note, and the phrase attribute of a top-level
    // item is not read, so G prints no equals sign.
    EXPECT_EQ(outline(read.groups()), "G/3 [P/0={\\rtf1 p}]");
    read.save();
    // Saving writes the tree and not the old file: the comment, the foreign elements and the loose
    // text are gone, the quotes are double and an empty item has a separate end tag.
    EXPECT_EQ(folder_.read("SENTENCES.ES"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><sentences version=\"1\"><item label=\"G\" "
              "imageIndex=\"3\"><item label=\"P\" imageIndex=\"0\" phrase=\"{\\rtf1 p}\"></item></item>"
              "</sentences>\r\n");
}

TEST_F(PhraseLibraryTest, AMissingFileStartsAnEmptyLibrary) {
    PhraseLibrary read = library("EN");
    read.load();
    EXPECT_TRUE(read.groups().empty());
    // No save was asked for here: loading alone puts an empty main file in place, and its backup
    // too.
    EXPECT_NE(folder_.read("SENTENCES.EN").find("<sentences version=\"1\"></sentences>"), std::string::npos);
    EXPECT_EQ(folder_.read("SENTENCESBACKUP.EN"), folder_.read("SENTENCES.EN"));
}

TEST_F(PhraseLibraryTest, TheCountOfASaveTakesGroupsAndPhrasesTogether) {
    PhraseLibrary written = library();
    written.load();
    for (const char* name : {"A", "B"}) {
        PhraseNode& group = written.addGroup(name);
        for (int i = 0; i < 3; ++i) written.addPhrase(group, "p");
    }
    // Each group counts itself and its three phrases, so 2 x (1 + 3) = 8.
    EXPECT_EQ(written.save(), 8);
}

// A library emptied by the user is written as empty: the deletions are not lost.
TEST_F(PhraseLibraryTest, AnEmptiedLibraryIsWritten) {
    folder_.write("SENTENCES.ES", libraryFile("<item label='A' imageIndex='0'><item label='p' imageIndex='0' "
                                              "phrase='x'/></item><item label='B' imageIndex='0'/>"));
    PhraseLibrary edited = library();
    edited.load();
    ASSERT_EQ(edited.groups().size(), 2u);
    // The first group without phrases: the save is not skipped either.
    edited.remove(*edited.groups()[0]->children[0]);
    edited.save();
    PhraseLibrary reread = library();
    reread.load();
    EXPECT_EQ(outline(reread.groups()), "A/0, B/0");

    while (!edited.groups().empty()) edited.remove(*edited.groups().front());
    EXPECT_EQ(edited.save(), 0);
    // This library still holds A and B from its first load, so the empty result also shows that
    // loading replaces the tree and does not add to it.
    reread.load();
    EXPECT_TRUE(reread.groups().empty());
    EXPECT_EQ(folder_.read("SENTENCES2.ES"), folder_.read("SENTENCES.ES"));
}

// Each unreadable main file is renamed aside whole, the user is told where, and the backup of the
// last good read takes its place.
TEST_F(PhraseLibraryTest, ABrokenFileIsKeptAsideAndTheBackupRestored) {
    const std::string good = libraryFile("<item label='Bueno' imageIndex='0'><item label='p' imageIndex='0' phrase='t'/></item>");
    // One fault each: a phrase without its text, a missing label, a missing image index, one with
    // a fraction, one that is no number, and an item left open.
    const char* broken[] = {
        "<item label='G' imageIndex='0'><item label='no phrase' imageIndex='0'/></item>",
        "<item imageIndex='0'/>",
        "<item label='G'/>",
        "<item label='G' imageIndex='1.5'/>",
        "<item label='G' imageIndex='x'/>",
        "<item label='G' imageIndex='0'>",
    };
    for (const char* items : broken) {
        SCOPED_TRACE(items);
        // The name must be free before each pass, or the next damaged file would be set aside
        // under another one, such as SENTENCES.ES.bad2.
        std::filesystem::remove(folder_ / "SENTENCES.ES.bad");
        folder_.messages().errors.clear();
        folder_.write("SENTENCESBACKUP.ES", good);
        folder_.write("SENTENCES.ES", libraryFile(items));
        PhraseLibrary read = library();
        read.load();
        EXPECT_EQ(outline(read.groups()), "Bueno/0 [p/0=t]");
        EXPECT_EQ(folder_.read("SENTENCES.ES.bad"), libraryFile(items));
        // The main file gets the backup's exact bytes, single quotes included, and is not written
        // anew from the tree.
        EXPECT_EQ(folder_.read("SENTENCES.ES"), good);
        ASSERT_EQ(folder_.messages().errors.size(), 1u);
        EXPECT_NE(folder_.messages().errors[0].find((folder_ / "SENTENCES.ES.bad").string()), std::string::npos);
    }
}

// Phrases saved in a session after the library was read at its start must come back when the main
// file is found damaged at the next start: the backup is the last save, not the last start's read.
TEST_F(PhraseLibraryTest, ADamagedFileComesBackAsTheLastSaveLeftIt) {
    {
        PhraseLibrary firstSession = library();
        firstSession.load();
        firstSession.setPhrase(firstSession.addPhrase(firstSession.addGroup("Ritmo"), "Sinusal"), "{\\rtf1 sinusal}");
        firstSession.save();
    }
    {
        PhraseLibrary secondSession = library();
        secondSession.load();
        PhraseNode& group = *secondSession.groups()[0];
        secondSession.setPhrase(secondSession.addPhrase(group, "Pausas"), "{\\rtf1 sin pausas}");
        secondSession.save();
        // A second save in one session must reach the backup as well, so this label is the part
        // that a backup made only at the first save would lack.
        secondSession.setLabel(group, "Ritmo y pausas");
        secondSession.save();
    }
    const std::string lastSave = folder_.read("SENTENCES.ES");
    EXPECT_EQ(folder_.read("SENTENCESBACKUP.ES"), lastSave);

    // Half the file has no closing root tag, so it cannot be read as XML and the load has to turn
    // to the backup.
    folder_.write("SENTENCES.ES", lastSave.substr(0, lastSave.size() / 2));
    PhraseLibrary thirdSession = library();
    thirdSession.load();
    EXPECT_EQ(outline(thirdSession.groups()),
              "Ritmo y pausas/0 [Sinusal/0={\\rtf1 sinusal}, Pausas/0={\\rtf1 sin pausas}]");
    EXPECT_EQ(folder_.read("SENTENCES.ES"), lastSave);
    EXPECT_EQ(folder_.messages().errors.size(), 1u);
}

TEST_F(PhraseLibraryTest, WithoutAGoodBackupTheLibraryStartsEmptyAndNothingIsLost) {
    const std::string damaged = "<sentences><item label='G' imageIndex='0'><item";
    folder_.write("SENTENCES.ES", damaged);
    folder_.write("SENTENCESBACKUP.ES", "also damaged");
    PhraseLibrary read = library();
    read.load();
    EXPECT_TRUE(read.groups().empty());
    EXPECT_EQ(folder_.read("SENTENCES.ES.bad"), damaged);
    EXPECT_EQ(folder_.read("SENTENCESBACKUP.ES"), "also damaged");
    EXPECT_NE(folder_.read("SENTENCES.ES").find("<sentences version=\"1\"></sentences>"), std::string::npos);
    // With both files unreadable there are two messages, against one when the backup could be
    // used.
    EXPECT_EQ(folder_.messages().errors.size(), 2u);

    // A second damaged file finds the first one's name taken.
    folder_.write("SENTENCES.ES", damaged + "2");
    std::filesystem::remove(folder_ / "SENTENCESBACKUP.ES");
    // The same library loads again with the first .bad file still there, so the new one takes the
    // name ending in bad2 and both damaged files are kept.
    read.load();
    EXPECT_EQ(folder_.read("SENTENCES.ES.bad2"), damaged + "2");
}

TEST_F(PhraseLibraryTest, MovesStayAmongSiblings) {
    const struct {
        const char* label;
        bool down;
        bool moved;
        const char* after;
    } cases[] = {
        {"a", true, true, "G1/0 [b/0=, a/0=, c/0=], G2/0 [d/0=]"},
        {"c", true, false, "G1/0 [a/0=, b/0=, c/0=], G2/0 [d/0=]"},
        {"a", false, false, "G1/0 [a/0=, b/0=, c/0=], G2/0 [d/0=]"},
        {"c", false, true, "G1/0 [a/0=, c/0=, b/0=], G2/0 [d/0=]"},
        {"d", false, false, "G1/0 [a/0=, b/0=, c/0=], G2/0 [d/0=]"},
        {"d", true, false, "G1/0 [a/0=, b/0=, c/0=], G2/0 [d/0=]"},
    };
    for (const auto& row : cases) {
        // A new library for each row keeps one move from changing the starting order of the next.
        // It is not loaded, so files play no part.
        PhraseLibrary fresh = library();
        PhraseNode& g1 = fresh.addGroup("G1");
        for (const char* label : {"a", "b", "c"}) fresh.addPhrase(g1, label);
        fresh.addPhrase(fresh.addGroup("G2"), "d");
        PhraseNode* node = nullptr;
        for (const auto& group : fresh.groups())
            for (const auto& phrase : group->children)
                if (phrase->label == row.label) node = phrase.get();
        ASSERT_NE(node, nullptr);
        // The result tells whether the node moved: a at the top and c at the bottom give false and
        // the order stays. As the only child of G2, d can go neither way and never crosses into
        // G1.
        EXPECT_EQ(row.down ? fresh.moveDown(*node) : fresh.moveUp(*node), row.moved) << row.label;
        EXPECT_EQ(outline(fresh.groups()), row.after) << row.label << (row.down ? " down" : " up");
    }
}

TEST_F(PhraseLibraryTest, SubscribersHearEveryEditUntilTheyGo) {
    PhraseLibrary tree = library();
    int heard = 0;
    {
        // The callback holds a reference to the counter, which is declared outside the block so
        // that it outlives the subscription.
        PhraseLibrary::Subscription subscription = tree.subscribe([&heard] { ++heard; });
        PhraseNode& group = tree.addGroup("G");
        tree.setLabel(group, "H");
        tree.remove(group);
        EXPECT_EQ(heard, 3);
    }
    // The subscription ended with its block, so this edit must leave the count at the three from
    // adding, renaming and removing.
    tree.addGroup("after");
    EXPECT_EQ(heard, 3);
}

} // namespace
