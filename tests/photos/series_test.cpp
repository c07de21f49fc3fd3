/*
 * Checks that ParsePositions turns the text of positions.csv into a SeriesList, and that it turns
 * down malformed text with an exact message. The accepted lists are written inline and read back
 * field by field: the open photograph, the stations in the order written, the resolution. The
 * refused ones stand in the table BadLists, which the suite at the end feeds to RefusesList row by
 * row, so a new bad case needs only a new row. Messages are compared whole, so a change of the
 * parser's wording must be made here too.
 */
#include "photos/series.h"

#include <gtest/gtest.h>

namespace {

TEST(ParsePositions, ReadsTheListInAnyOrder) {
  SeriesList s;
  std::string error;
  // The byte order mark is a literal of its own because F is a hex digit: joined to File, the last
  // escape would read as \xBFF.
  ASSERT_TRUE(ParsePositions("\xEF\xBB\xBF" "File,Position\r\n"
                             "b.jpg, 12.40\r\n"
                             "\r\n"
                             "\"open shot.jpg\",OPEN\r\n"
                             "a.jpg,+12.2\r\n"
                             "\"c,\"\"1\"\".jpg\",1.235e1\r\n",
                             s, &error))
      << error;
  EXPECT_EQ(s.open, "open shot.jpg");
  ASSERT_EQ(s.stations.size(), 3u);
  EXPECT_EQ(s.stations[0].file, "b.jpg");
  EXPECT_EQ(s.stations[0].position, 12.4);
  EXPECT_EQ(s.stations[0].line, 2);
  EXPECT_EQ(s.stations[1].position, 12.2);
  EXPECT_EQ(s.stations[2].file, "c,\"1\".jpg");
  EXPECT_EQ(s.stations[2].position, 12.35);
  // In 1.235e1 the exponent takes back one of the three decimals, which leaves two.
  EXPECT_DOUBLE_EQ(s.resolution, 0.01);  // "12.40" and 1.235e1 are both written to 0.01
}

TEST(ParsePositions, ResolutionIsTheFinestWritten) {
  SeriesList s;
  std::string error;
  ASSERT_TRUE(ParsePositions("file,position\no,open\na,0.5\nb,0.512\nc,1\n", s, &error)) << error;
  EXPECT_DOUBLE_EQ(s.resolution, 0.001);
  // The same s is parsed into again: the 0.001 of the first list must not outlive it.
  ASSERT_TRUE(ParsePositions("file,position\no,open\na,2\nb,3\n", s, &error)) << error;
  EXPECT_DOUBLE_EQ(s.resolution, 1);
}

struct BadList {
  const char* name;
  const char* text;
  const char* error;
};

class RefusesList : public ::testing::TestWithParam<BadList> {};

TEST_P(RefusesList, NamingWhatIsWrong) {
  SeriesList s;
  std::string error;
  EXPECT_FALSE(ParsePositions(GetParam().text, s, &error));
  EXPECT_EQ(error, GetParam().error);
}

const BadList BadLists[] = {
    {"empty", "", "positions.csv is empty; it needs the header file,position and a line per photograph"},
    {"no_header", "open.jpg,open\na.jpg,1\n", "positions.csv line 1: the header must read file,position"},
    {"no_open", "file,position\na.jpg,1\nb.jpg,2\n",
     "positions.csv names no open photograph (a line with the position open)"},
    {"two_open", "file,position\no.jpg,open\na.jpg,1\np.jpg,open\n",
     "positions.csv line 4: a second open photograph (the first on line 2)"},
    {"position_no_number", "file,position\no.jpg,open\na.jpg,1.2x\n",
     "positions.csv line 3: the position of a.jpg is no number: \"1.2x\""},
    {"position_empty", "file,position\no.jpg,open\na.jpg,\n",
     "positions.csv line 3: the position of a.jpg is no number: \"\""},
    {"position_not_finite", "file,position\no.jpg,open\na.jpg,inf\n",
     "positions.csv line 3: the position of a.jpg is no number: \"inf\""},
    {"decimal_comma", "file,position\no.jpg,open\na.jpg,1,5\n",
     "positions.csv line 3: a photograph's file and its position, two fields, not 3"},
    {"one_station", "file,position\no.jpg,open\na.jpg,1\n", "positions.csv lists 1 station; a series needs two at least"},
    {"listed_twice", "file,position\no.jpg,open\na.jpg,1\na.jpg,2\n",
     "positions.csv line 4: a.jpg is listed twice (also line 3)"},
    {"path_outside", "file,position\no.jpg,open\n../a.jpg,1\nb.jpg,2\n",
     "positions.csv line 3: \"../a.jpg\" is no file name within the series' folder"},
    {"absolute_path", "file,position\n/etc/passwd,open\n", "positions.csv line 2: \"/etc/passwd\" is no file name within the series' folder"},
    {"dot_dot", "file,position\n..,open\n", "positions.csv line 2: \"..\" is no file name within the series' folder"},
    {"quote_left_open", "file,position\n\"o.jpg,open\n", "positions.csv line 2: not a line of file,position"},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Positions, RefusesList, ::testing::ValuesIn(BadLists),
                         [](const ::testing::TestParamInfo<BadList>& info) { return std::string(info.param.name); });

}  // namespace
