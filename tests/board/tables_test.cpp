/*
 * Checks how JSON texts become table rows, dictionaries and named constants, and what is logged
 * when they cannot. Most tests put texts into an in-memory source and read them back through the
 * table classes. Each class keeps one shared instance, loaded on first use, so a changed text is
 * seen only after ResetTables; fromJson instead loads a table by the name it is given. The last
 * two tests read real files, have no fixture, and so install and remove their table source
 * themselves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/config/table_problems.h"
#include "board/config/table_source.h"
#include "board/config/tables.h"
#include "log_lines.h"
#include "platform/core/log.h"

namespace Popvale {
namespace {

// Every test reads its tables from memory and leaves no table loaded behind it.
class TablesTest : public ::testing::Test {
 protected:
  // A new source for each test starts with no texts and with read counts at zero. The fixture
  // keeps its own pointer to it, so a test can still change texts and count reads after it is
  // installed.
  void SetUp() override {
    source_ = std::make_shared<MemoryTableSource>();
    SetTableSource(source_);
  }
  void TearDown() override { SetTableSource(nullptr); }

  // Adds the folder under which the tables look up their resource, so tests give only the table's
  // name.
  void SetTable(const std::string& name, std::string text) { source_->Set("ExcelData/" + name, std::move(text)); }

  std::shared_ptr<MemoryTableSource> source_;
};

// The second row leaves out order, unlock, give and gold and carries an unknown key, so loading it
// covers both zero values and ignored keys.
const char* const kBoosterRows =
    R"([{"id": 90001, "name": "CircleBomb", "order": 1, "unlock": 8, "give": 1, "buy": 3, "gold": 120},)"
    R"( {"id": 90002, "name": "HorizontalBomb", "buy": 2.5, "extra": "ignored"}])";

TEST_F(TablesTest, ArrayFormAndObjectFormLoadTheSameRows) {
  SetTable("Plain", kBoosterRows);
  SetTable("Wrapped", std::string(R"({"array": )") + kBoosterRows + R"(, "note": "further keys are ignored"})");

  // fromJson takes the resource name, so two differently named texts can be loaded as Booster rows
  // side by side.
  const BoosterLib plain = BoosterLib::fromJson("Plain");
  const BoosterLib wrapped = BoosterLib::fromJson("Wrapped");
  ASSERT_TRUE(plain.Ok()) << plain.Problem();
  ASSERT_TRUE(wrapped.Ok()) << wrapped.Problem();
  ASSERT_EQ(plain.array.size(), 2u);
  ASSERT_EQ(wrapped.array.size(), 2u);
  for (size_t i = 0; i < plain.array.size(); ++i) {
    // Goes through the column list instead of naming fields, so a column added to Booster is
    // compared too.
    for (const TableColumn<Booster>& column : Booster::Columns()) {
      EXPECT_EQ(plain.array[i][column.name].ToText(), wrapped.array[i][column.name].ToText())
          << "row " << i << " column " << column.name;
    }
  }
  EXPECT_EQ(plain.array[0].gold, 120.0);
  EXPECT_EQ(plain.array[1].name, "HorizontalBomb");
  EXPECT_EQ(plain.array[1].buy, 2.5);
  EXPECT_EQ(plain.array[1].gold, 0.0);  // absent key: zero value
}

// A byte-order mark or blanks before the list are read past, as they are before an object.
TEST_F(TablesTest, ListFormMayStartWithAByteOrderMarkOrBlanks) {
  // The bytes EF BB BF are the UTF-8 byte-order mark; the last lead has blanks after the mark as
  // well.
  for (const std::string lead : {" ", "\n\t \r\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF\n  "}) {
    SCOPED_TRACE(testing::PrintToString(lead));
    // Without this the instances loaded for the previous lead would answer, and the new texts
    // would never be read.
    ResetTables();
    SetTable("Booster", lead + kBoosterRows);
    SetTable("Const", lead + R"({"maxHeath": {"v": 5}})");
    ASSERT_TRUE(BoosterLib::inst().Ok()) << BoosterLib::inst().Problem();
    EXPECT_EQ(BoosterLib::inst().array.size(), 2u);
    EXPECT_EQ(BoosterLib::inst().array[1].name, "HorizontalBomb");
    ASSERT_TRUE(ConstLib::inst().Ok()) << ConstLib::inst().Problem();
    EXPECT_NE(ConstLib::search("maxHeath"), nullptr);
  }
  // A mark anywhere but at the start is no blank.
  SetTable("Booster", std::string(" \xEF\xBB\xBF") + kBoosterRows);
  ResetTables();
  // The blank in front puts the mark at the second character, where it counts as content and
  // breaks the parse.
  EXPECT_NE(BoosterLib::inst().Problem().find("is not valid JSON"), std::string::npos) << BoosterLib::inst().Problem();
}

TEST_F(TablesTest, NamedConstMembersComeOnlyFromTheObjectForm) {
  const std::string row = R"({"constId": "maxHeath", "v": 5, "s": "lives", "a": ["x", "y"]})";
  SetTable("Const", "[" + row + "]");
  ASSERT_TRUE(ConstLib::inst().Ok()) << ConstLib::inst().Problem();
  ASSERT_EQ(ConstLib::inst().array.size(), 1u);
  // The row's constId is "maxHeath", but that does not make it a named member; only a key at the
  // top level of the object form does.
  EXPECT_EQ(ConstLib::search("maxHeath"), nullptr);
  EXPECT_FALSE(ConstLib::inst().maxHeath.has_value());

  SetTable("Const", R"({"array": [)" + row + R"(], "maxHeath": )" + row + R"(, "recoverHeathTime": {"v": 1800}})");
  // Search would otherwise keep answering from the list-form text loaded above.
  ResetTables();
  const Const* maxHeath = ConstLib::search("maxHeath");
  ASSERT_NE(maxHeath, nullptr);
  EXPECT_EQ(maxHeath->v, 5.0);
  EXPECT_EQ(maxHeath->a, (std::vector<std::string>{"x", "y"}));
  ASSERT_NE(ConstLib::search("recoverHeathTime"), nullptr);
  EXPECT_EQ(ConstLib::search("recoverHeathTime")->v, 1800.0);
  EXPECT_EQ(ConstLib::search("initialGold"), nullptr);  // not in the text
  EXPECT_EQ(ConstLib::search("array"), nullptr);        // not a named member
  EXPECT_EQ(BoosterLib::search("maxHeath"), nullptr);   // tables without named members
}

TEST_F(TablesTest, InstanceAndDictionaryReadTheResourceOnce) {
  SetTable("Booster", kBoosterRows);
  EXPECT_EQ(source_->Reads("ExcelData/Booster"), 0);  // nothing is read before first use

  BoosterLib& first = BoosterLib::inst();
  BoosterLib& second = BoosterLib::inst();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(BoosterLib::Dict().size(), 2u);
  EXPECT_NE(BoosterLib::search(1), nullptr);
  // The instance, the dictionary and the search by position all share a single load.
  EXPECT_EQ(source_->Reads("ExcelData/Booster"), 1);

  ResetTables();
  BoosterLib::inst();
  // Dropping the tables does not read anything by itself; the next use does, which brings the
  // count to 2.
  EXPECT_EQ(source_->Reads("ExcelData/Booster"), 2);
}

TEST_F(TablesTest, DictionaryKeysAreTheFirstFieldAsShortestText) {
  SetTable("Booster", R"([{"id": 90001}, {"id": 100000}, {"id": 2.5}, {"id": -7}, {"id": 1e21}, {"id": 0.5e-6}])");
  SetTable("BubbleColor", R"([{"id": "Red", "color": "#E23B3B"}])");

  const BoosterLib::Dictionary& boosters = BoosterLib::Dict();
  // Keys are the number written back as text, not the spelling in the JSON: 1e21 becomes "1e+21"
  // and 0.5e-6 becomes "5e-07", while 100000 stays without an exponent. Code that looks up a row
  // has to use this form.
  for (const char* key : {"90001", "100000", "2.5", "-7", "1e+21", "5e-07"}) EXPECT_TRUE(boosters.count(key)) << key;
  EXPECT_EQ(BubbleColorLib::Dict().at("Red").color, "#E23B3B");

  // The dictionary can be replaced; the table's rows stay as loaded.
  Booster custom;
  custom.id = 1;
  // Dict gives a changeable reference, and a key put in by hand need not match the row's id: here
  // "custom" leads to id 1.
  BoosterLib::Dict() = {{"custom", custom}};
  EXPECT_EQ(BoosterLib::Dict().size(), 1u);
  EXPECT_EQ(BoosterLib::inst().array.size(), 6u);
}

TEST_F(TablesTest, SearchByPositionStaysInsideTheRows) {
  SetTable("UnofficialMultisource", R"([{"name": "first"}, {"name": "second"}])");
  // Positions count from 0, so two rows make 0 and 1 valid; 2 is the first one past the end.
  ASSERT_NE(UnofficialMultisourceLib::search(1), nullptr);
  EXPECT_EQ(UnofficialMultisourceLib::search(1)->name, "second");
  EXPECT_EQ(UnofficialMultisourceLib::search(2), nullptr);
  EXPECT_EQ(UnofficialMultisourceLib::search(-1), nullptr);
}

TEST_F(TablesTest, IndexersReturnEachColumnByName) {
  SetTable("Const", R"([{"constId": "c", "v": 2.5, "s": "text", "a": ["p", "q"]}])");
  SetTable("UnofficialMultisource", R"([{"name": "title", "English": "Missile", "German": "Rakete"}])");
  SetTable("BubbleExt", R"([{"id": "Stone", "matchCount": 3, "IsMove": "false"}])");

  const Const& constant = *ConstLib::search(0);
  EXPECT_TRUE(constant["v"].IsNumber());
  EXPECT_EQ(constant["v"].Number(), 2.5);
  EXPECT_EQ(constant["s"].Text(), "text");
  EXPECT_EQ(constant["a"].Texts(), (std::vector<std::string>{"p", "q"}));
  // ToText joins a list with commas; Texts keeps the entries apart.
  EXPECT_EQ(constant["a"].ToText(), "p,q");
  EXPECT_FALSE(constant["V"].Exists());  // names match with case
  // Reading a column that does not exist gives zero instead of failing, so only Exists tells a
  // misspelt name from a real 0.
  EXPECT_EQ(constant["V"].Number(), 0.0);
  EXPECT_EQ(constant["s"].Number(), 0.0);  // wrong kind reads as empty

  const UnofficialMultisource& text = *UnofficialMultisourceLib::search(0);
  EXPECT_EQ(text["German"].Text(), "Rakete");
  EXPECT_EQ(text["English"].Text(), "Missile");
  // Unlike "V" above, Russian is a column of the table that this row leaves out, so it still has
  // its kind and reads as empty text.
  EXPECT_TRUE(text["Russian"].IsText());
  EXPECT_EQ(text["Russian"].Text(), "");

  const BubbleExt& ext = *BubbleExtLib::search(0);
  EXPECT_EQ(ext["matchCount"].Number(), 3.0);
  // IsMove is a text column: its value is the word "false", which must be compared as text.
  EXPECT_EQ(ext["IsMove"].Text(), "false");
}

// A damaged table loads nothing, says what and where in one error line, and stays quiet on later uses.
TEST_F(TablesTest, DamagedTablesAreReportedOnceAndLoadNoRows) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no resource at all
    const char* expected;
  };
  // Row numbers in the messages count from 0: in the duplicate case 90001 stands in the first and
  // third row, hence rows 0 and 2.
  const Case cases[] = {
      {"missing resource", nullptr, "no such resource \"ExcelData/Booster\""},
      {"not JSON", R"([{"id": 90001,)", "is not valid JSON"},
      {"empty text", "", "is not valid JSON"},
      {"number column holds text", R"([{"id": 90001, "buy": "three"}])", "row 0, column \"buy\" must be a number"},
      {"text column holds number", R"([{"id": 90001, "name": 5}])", "row 0, column \"name\" must be a text"},
      {"row is not an object", R"([{"id": 90001}, 7])", "row 1 must be an object"},
      {"array key is not a list", R"({"array": {"id": 90001}})", "\"array\" must be a list of rows"},
      {"top level is a number", "42", "must be a list of rows or an object"},
      {"duplicate row key", R"([{"id": 90001}, {"id": 90002}, {"id": 90001}])",
       "duplicate row key \"90001\" (rows 0 and 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to forget the reported problems along with the tables; otherwise the next case on the
    // same table would stay quiet, and the counts of 1 below would fail.
    ResetTables();
    if (c.text != nullptr) {
      SetTable("Booster", c.text);
    } else {
      // Setting an empty text would be a different case, "empty text" below, which fails as bad
      // JSON and not as a missing resource.
      source_->Remove("ExcelData/Booster");
    }
    // Must start before the first use of the table, because that is when the error line is
    // written.
    engine::LogCapture log;
    const BoosterLib& table = BoosterLib::inst();
    EXPECT_FALSE(table.Ok());
    // Sound rows are dropped too: in the case where row 1 is the number 7, row 0 is well formed
    // and still not kept.
    EXPECT_TRUE(table.array.empty());
    EXPECT_TRUE(BoosterLib::Dict().empty());
    EXPECT_EQ(BoosterLib::search(0), nullptr);
    EXPECT_NE(table.Problem().find("table \"Booster\""), std::string::npos) << table.Problem();
    EXPECT_NE(table.Problem().find(c.expected), std::string::npos) << table.Problem();
    BoosterLib::fromJson("Booster");  // a second load of the same broken table
    // Dict, search and the extra fromJson all met the same broken table, yet only the first load
    // may log.
    EXPECT_EQ(ErrorLines(log), 1) << log.Text();
    ASSERT_EQ(ReportedTableProblems().size(), 1u);
    EXPECT_EQ(ReportedTableProblems()[0].table, "Booster");
  }
}

TEST_F(TablesTest, ListColumnMustHoldTextsAndMembersMustBeRows) {
  // Two faults in one text: the number 3 in a list of texts, and a named member that is a number
  // instead of a row. The first is spelled out and the other only counted, as "and 1 more
  // problems".
  SetTable("Const", R"({"array": [{"constId": "a", "a": ["ok", 3]}], "maxHeath": 5})");
  engine::LogCapture log;
  const ConstLib& table = ConstLib::inst();
  EXPECT_FALSE(table.Ok());
  EXPECT_NE(table.Problem().find("column \"a\" must be a list of texts"), std::string::npos) << table.Problem();
  EXPECT_NE(table.Problem().find("and 1 more problems"), std::string::npos) << table.Problem();
  EXPECT_FALSE(table.maxHeath.has_value());  // nothing half-read survives
  EXPECT_EQ(ErrorLines(log), 1);
}

TEST_F(TablesTest, TextFromATableCannotSplitALogLine) {
  // The doubled backslash leaves \n for the JSON parser, which turns it into a real line break
  // inside the id. Both rows share that id, so the duplicate-key message has to quote it.
  SetTable("BubbleColor", "[{\"id\": \"a\\nb\"}, {\"id\": \"a\\nb\"}]");
  engine::LogCapture log;
  EXPECT_FALSE(BubbleColorLib::inst().Ok());
  EXPECT_EQ(log.LineCount(), 1);
  // The line break is written as \x0A, which keeps the whole message on one line.
  EXPECT_TRUE(log.Contains("\"a\\x0Ab\"")) << log.Text();
}

// A table file that is there but cannot be read as a file keeps its real reason through the table source.
TEST(TableFiles, ANonFileIsReportedAsWhatItIsNotAsMissing) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("popvale-table-files-" + std::to_string(::getpid()));
  fs::remove_all(root);
  // Makes Booster.json itself a folder, so the path exists but cannot be read as a file.
  fs::create_directories(root / "ExcelData" / "Booster.json");
  // The target gone.json is never created, so Const.json is a link that leads nowhere.
  fs::create_symlink(root / "ExcelData" / "gone.json", root / "ExcelData" / "Const.json");
  SetTableSource(std::make_shared<ResourcesTableSource>(engine::Resources(root.string())));
  engine::LogCapture log;

  struct Case {
    std::string problem;
    const char* reason;
  };
  // The tables load while this array is being filled, so the source has to be installed by now.
  // BubbleColor has nothing on disk and shows the ordinary message for a missing resource.
  const Case cases[] = {
      {BoosterLib::inst().Problem(), "is a folder, not a file"},
      {ConstLib::inst().Problem(), "is a dangling link"},
      {BubbleColorLib::inst().Problem(), "no such resource \"ExcelData/BubbleColor\""},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.problem.find(c.reason), std::string::npos) << c.problem;
  }
  // The real reason has to take the place of the general message, not just stand beside it.
  EXPECT_EQ(BoosterLib::inst().Problem().find("no such resource"), std::string::npos);
  EXPECT_EQ(ConstLib::inst().Problem().find("no such resource"), std::string::npos);
  SetTableSource(nullptr);
  fs::remove_all(root);
}

TEST(ShippedTables, LoadWithoutProblems) {
  const char* assets = std::getenv("POPVALE_ASSETS");
  // Stops the test here, before a null pointer can reach Resources.
  ASSERT_NE(assets, nullptr) << "POPVALE_ASSETS must name the assets folder";
  SetTableSource(std::make_shared<ResourcesTableSource>(engine::Resources(assets)));
  engine::LogCapture log;

  EXPECT_TRUE(BoosterLib::inst().Ok()) << BoosterLib::inst().Problem();
  EXPECT_TRUE(ConstLib::inst().Ok()) << ConstLib::inst().Problem();
  EXPECT_TRUE(UnofficialMultisourceLib::inst().Ok()) << UnofficialMultisourceLib::inst().Problem();
  EXPECT_TRUE(BubbleColorLib::inst().Ok()) << BubbleColorLib::inst().Problem();
  EXPECT_TRUE(BubbleExtLib::inst().Ok()) << BubbleExtLib::inst().Problem();

  for (const char* key : {"90001", "90002", "90003", "90004"}) EXPECT_TRUE(BoosterLib::Dict().count(key)) << key;
  // Walks the list of members, so a newly added constant must also be in the shipped table, with a
  // constId equal to its own key.
  for (const NamedMember<ConstLib, Const>& member : ConstLib::NamedMembers()) {
    const Const* constant = ConstLib::search(member.name);
    ASSERT_NE(constant, nullptr) << member.name;
    EXPECT_EQ(constant->constId, member.name);
  }
  EXPECT_EQ(ConstLib::search("maxHeath")->v, 5.0);
  EXPECT_EQ(ConstLib::search("recoverHeathTime")->v, 1800.0);
  EXPECT_EQ(ConstLib::search("initialGold")->v, 500.0);

  // Rows 0-3 are the shop titles and 4-7 the descriptions of circle bomb, horizontal bomb, rainbow bubble and
  // missile, in every language.
  const char* const names[] = {
      "CircleBombTitle",       "HorizontalBombTitle",       "RainbowBubbleTitle",       "MissileTitle",
      "CircleBombDescription", "HorizontalBombDescription", "RainbowBubbleDescription", "MissileDescription"};
  // An ASSERT, because the loop below dereferences search(0) to search(7) without checking for
  // null.
  ASSERT_EQ(UnofficialMultisourceLib::inst().array.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const UnofficialMultisource& row = *UnofficialMultisourceLib::search(i);
    EXPECT_EQ(row.name, names[i]);
    for (const char* language : {"ChineseSimplified", "ChineseTraditional", "French", "German", "Portuguese",
                                 "Indonesian", "Russian", "English"}) {
      // A column that does not exist also reads as empty text, so a misspelt language name fails
      // here too.
      EXPECT_FALSE(row[language].Text().empty()) << row.name << " " << language;
    }
  }
  EXPECT_EQ((*UnofficialMultisourceLib::search(2))["English"].Text(), "Rainbow Bubble");
  EXPECT_EQ(BubbleColorLib::inst().array.size(), 10u);
  // Counts every logged line, not just errors, so loading the shipped tables has to be completely
  // quiet.
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  SetTableSource(nullptr);
}

}  // namespace
}  // namespace Popvale
