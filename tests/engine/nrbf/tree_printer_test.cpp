/*
 * Serialises a sample player record, parses the bytes back and checks that the printed tree
 * contains the expected members, array elements and repeated-object marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nrbf/document.h"
#include "engine/nrbf/tree_printer.h"
#include "tests/engine/nrbf/case_table.h"

namespace {

TEST(NrbfTreePrinter, ShowsMembersElementsAndSharedObjects) {
    auto row = nrbf_cases::MakeRow("player_data", &nrbf_cases::MakePlayerData);
    std::string tree = engine::nrbf::PrintTree(engine::nrbf::Document::Parse(row.Write()));
    // Fragments stop at "#" where an object number follows, so most numbering can change without
    // failing the test; order is not checked either.
    for (const char* line : {
             "#1 PlayerData (library 2)\n",
             "  Coins: Int32 1234567\n",
             "  GoalValue: Single 0.75\n",
             "    _items: #",
             "Int32[3] {5, 9, 1000000}\n",
             "      [1]: #",
             "\"\u0421\u0430\u043d\u0438\"\n",
             "        value: Byte 4\n",
             "    Comparer: #",
             " (above)\n",
         }) {
        EXPECT_NE(tree.find(line), std::string::npos) << "missing '" << line << "' in\n" << tree;
    }
}

}  // namespace
