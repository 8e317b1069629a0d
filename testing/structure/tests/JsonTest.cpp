/*
 * Checks Json::parse on one nested document and on a list of malformed texts that must throw.
 */
#include "Json.h"

#include <gtest/gtest.h>

#include <stdexcept>

using structure::Json;

TEST(Json, ReadsNestedValuesAndEscapes) {
  Json v = Json::parse(R"( {"name": "a\"b\\c\u0041", "list": [1, -2.5e3, true, false, null, {}], "o": {"k": []}} )");
  EXPECT_EQ(v["name"].text(), "a\"b\\cA");
  ASSERT_EQ(v["list"].items().size(), 6u);
  EXPECT_EQ(v["list"][0].number(), 1);
  // text() keeps the number as written, so the exponent form survives.
  EXPECT_EQ(v["list"][1].text(), "-2.5e3");
  EXPECT_TRUE(v["list"][2].truth());
  EXPECT_FALSE(v["list"][3].truth());
  EXPECT_TRUE(v["list"][4].isNull());
  EXPECT_EQ(v["o"]["k"].kind(), Json::Array);
  // A missing key yields a null value that can itself be indexed, so lookups chain without checks.
  EXPECT_TRUE(v["missing"]["deeper"].isNull());
  EXPECT_TRUE(v["list"][99].isNull());
}

TEST(Json, RefusesBrokenText) {
  for (const char* text : {"", "{", "[1,", "{\"a\" 1}", "\"open", "[1] 2", "{1: 2}", "@"})
    EXPECT_THROW(Json::parse(text), std::runtime_error) << text;
}
