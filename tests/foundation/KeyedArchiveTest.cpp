/*
 * Checks KeyedArchive against a separate Python script that reads and writes the same format, so a
 * mistake made alike in both directions of the C++ code cannot pass unseen. The fixture runs the
 * script through the shell and trades data through two files in its scratch folder, "archive" for
 * the bytes and "output" for the printed text. Both are overwritten by later calls, so each result
 * is read back at once.
 */
#include "KeyedArchive.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
const std::string kScript = std::string(FENMARK_TEST_DIR) + "/keyed_archive.py";

class KeyedArchiveTest : public ::testing::Test {
protected:
    // What the independent reader says of the bytes.
    std::string readIndependently(const std::vector<uint8_t>& bytes) {
        // Built from a pair of iterators, the string keeps zero bytes, which a binary archive may
        // contain.
        _folder.write("archive", std::string(bytes.begin(), bytes.end()));
        run("read " + _folder.file("archive"));
        return _folder.read("output");
    }

    std::vector<uint8_t> writtenIndependently(const std::string& name) {
        run("write " + name + " " + _folder.file("archive"));
        std::string bytes = _folder.read("archive");
        return {bytes.begin(), bytes.end()};
    }

    // ASSERT macros return from the function they stand in and so need a void one, which is why
    // results come back through files. A failure here ends this function, not the test that called
    // it.
    void run(const std::string& arguments) {
        std::string command = "python3 " + kScript + " " + arguments + " > " + _folder.file("output");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    ScratchFolder _folder;
};

TEST_F(KeyedArchiveTest, ArchiveHasTheArchiverLayout) {
    // The value is object 1 because object 0 is taken by the "$null" placeholder, and $top maps
    // the key to it by UID. Comparing the whole text also catches an extra key or object.
    std::string layout = readIndependently(KeyedArchive::archive(int64_t(12), "value"));
    EXPECT_EQ(layout, "binary\n"
                      "keys $archiver,$objects,$top,$version\n"
                      "$archiver NSKeyedArchiver\n"
                      "$version 100000\n"
                      "$top value UID(1)\n"
                      "$objects 0 str:\"$null\"\n"
                      "$objects 1 int:12\n");
}

TEST_F(KeyedArchiveTest, EachKindOfValueIsOneObject) {
    struct Case {
        Value value;
        std::string object;
    };
    const Case cases[] = {
        {int64_t(-7), "$objects 1 int:-7\n"},
        {2.5, "$objects 1 float:2.5\n"},
        {true, "$objects 1 bool:true\n"},
        {"Zürich", "$objects 1 str:\"Zürich\"\n"},
        {Value::Data{0, 255}, "$objects 1 data:00ff\n"},
    };
    for (const Case& c : cases) {
        std::string layout = readIndependently(KeyedArchive::archive(c.value, "value"));
        EXPECT_NE(layout.find("$top value UID(1)\n"), std::string::npos) << layout;
        // Objects are printed last, so matching the end of the text shows that nothing follows
        // object 1.
        EXPECT_TRUE(layout.ends_with(c.object)) << layout;
    }
    // A null value adds no object; the key refers to the placeholder at index 0.
    std::string null = readIndependently(KeyedArchive::archive(Value(), "value"));
    EXPECT_TRUE(null.ends_with("$top value UID(0)\n$objects 0 str:\"$null\"\n")) << null;
}

TEST_F(KeyedArchiveTest, ValuesRoundTrip) {
    // The values include an integer beyond 32 bits, a real with no exact binary form, an empty
    // string and text outside ASCII.
    const Value values[] = {Value(), int64_t(0), int64_t(-7), int64_t(1) << 40,    0.1,
                            false,   "",         "€ 12",      Value::Data{1, 2, 3}};
    for (const Value& value : values)
        EXPECT_EQ(KeyedArchive::unarchive(KeyedArchive::archive(value, "value"), "value"), value);
}

TEST_F(KeyedArchiveTest, ReadsArchivesOfTheSameLayoutFromAnotherWriter) {
    // These archives come from the script, so reading does not depend on what the C++ writer
    // happens to produce.
    EXPECT_EQ(KeyedArchive::unarchive(writtenIndependently("integer"), "value"), Value(int64_t(12)));
    EXPECT_EQ(KeyedArchive::unarchive(writtenIndependently("text"), "value"), Value("Fenmark"));
    EXPECT_EQ(KeyedArchive::unarchive(writtenIndependently("null"), "value"), Value());
}

TEST_F(KeyedArchiveTest, RefusesEveryOtherLayout) {
    // Each name selects an archive that the script writes and that must be refused with
    // DecodeError, not read as some default value.
    for (const char* name : {"class-record", "inline-value", "other-archiver", "reference-outside",
                             "second-top-key", "other-key", "no-null", "xml"})
        EXPECT_THROW(KeyedArchive::unarchive(writtenIndependently(name), "value"), KeyedArchive::DecodeError)
            << name;
    // Neither bare text nor an empty buffer is an archive, and both must give the same error as a
    // wrong layout.
    const std::string text = "12";
    EXPECT_THROW(KeyedArchive::unarchive(std::vector<uint8_t>(text.begin(), text.end()), "value"),
                 KeyedArchive::DecodeError);
    EXPECT_THROW(KeyedArchive::unarchive({}, "value"), KeyedArchive::DecodeError);
    std::vector<uint8_t> cut = KeyedArchive::archive(int64_t(12), "value");
    // A binary property list ends in a 32-byte trailer that says where its objects are, so losing
    // 10 bytes damages the part a reader needs first.
    cut.resize(cut.size() - 10);
    EXPECT_THROW(KeyedArchive::unarchive(cut, "value"), KeyedArchive::DecodeError);
}

TEST_F(KeyedArchiveTest, HoldsOnlyPlainValues) {
    // Containers and dates are refused when writing, with invalid_argument, as the caller is at
    // fault; DecodeError is for bytes that cannot be read.
    EXPECT_THROW(KeyedArchive::archive(Value::Array{1}, "value"), std::invalid_argument);
    EXPECT_THROW(KeyedArchive::archive(Value::Dictionary{}, "value"), std::invalid_argument);
    EXPECT_THROW(KeyedArchive::archive(Date(0), "value"), std::invalid_argument);
}
} // namespace
