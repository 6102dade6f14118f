/*
 * Checks the reading of an ID3v1 tag, the 128 bytes at the end of an audio file. Each case builds
 * a whole file in memory from padded fields; the parameterised test writes it to a scratch folder,
 * opens it and compares the result code, the file length and the five texts. OpenFile comes before
 * ReadId3v1Tag, which gives 0 when the tag is there and -1 when it is not.
 */
#include "book/Id3v1Tag.h"
#include "tests/book/ScratchFolder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;

// A 30-, 4- or 28-byte field: the text, then the filler up to the width.
std::string Field(const std::string& text, size_t nWidth, char filler = '\0')
{
    // The cut handles a text that is too long, the resize one that is too short: "Song" at width
    // 30 becomes 4 letters and 26 fillers.
    std::string field = text.substr(0, nWidth);
    field.resize(nWidth, filler);
    return field;
}

// The 128-byte block: marker, title, artist, album, year, comment (28 bytes), then three last
// bytes (ID3v1.1 zero byte and track number, genre).
Bytes TagBlock(const std::string& marker, const std::string& title, const std::string& artist,
               const std::string& album, const std::string& year, const std::string& comment,
               const std::string& last3 = std::string(3, '\0'))
{
    // Only the marker is fitted to its width here. The other texts must arrive at full width, so
    // that 3 + 30 + 30 + 30 + 4 + 28 + 3 makes 128; a field of another length would shift
    // everything after it.
    const std::string block = Field(marker, 3) + title + artist + album + year + comment + last3;
    EXPECT_EQ(block.size(), 128u);
    return Bytes(block.begin(), block.end());
}

Bytes AudioThenTag(size_t nAudioBytes, const Bytes& tag)
{
    // The audio filler is the letter U throughout, so it cannot be taken for a marker.
    Bytes bytes(nAudioBytes, 0x55);
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    return bytes;
}

struct Id3Case
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    Bytes file;
    int nResult;
    const wchar_t* title;
    const wchar_t* artist;
    const wchar_t* album;
    const wchar_t* year;
    const wchar_t* comment;
};

// Exactly one full field; its first 28 characters fill the comment.
const std::string kThirty = "123456789012345678901234567890";

class Id3v1TagReadTest : public ::testing::TestWithParam<Id3Case>
{
};

TEST_P(Id3v1TagReadTest, ReadsTheFieldsOfTheLastBlock)
{
    const Id3Case& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.File(L"song.mp3");
    ScratchFolder::WriteBytes(path, c.file);

    Id3v1Tag tag;
    // Only the title is preset. The cases without a tag expect it back as "kept", which shows that
    // a failed read leaves the texts alone, while a successful one replaces it.
    tag.strTitle = L"kept";
    ASSERT_TRUE(tag.OpenFile(path.c_str()));
    EXPECT_EQ(ReadId3v1Tag(tag), c.nResult);
    // The length is known whether or not a tag is found: 5 for the file under 128 bytes, 0 for the
    // empty one.
    EXPECT_EQ(tag.nFileLength, c.file.size());
    EXPECT_STREQ(tag.GetTitle(), c.title);
    EXPECT_STREQ(tag.GetArtist(), c.artist);
    EXPECT_STREQ(tag.GetAlbum(), c.album);
    EXPECT_STREQ(tag.GetYear(), c.year);
    EXPECT_STREQ(tag.GetComment(), c.comment);
}

// FullWidthFields ends in the bytes 1, 2 and 3 right after the comment, with no NUL between, so
// the comment has to stop by its width of 28. Id3v11Track passes the length 3 explicitly, because
// its text begins with a zero byte and would otherwise count as empty.
INSTANTIATE_TEST_SUITE_P(
    Tags, Id3v1TagReadTest,
    ::testing::Values(
        // Full-width fields without any NUL: every byte counts.
        Id3Case{"FullWidthFields",
                AudioThenTag(1000, TagBlock("TAG", kThirty, kThirty, kThirty, "2009",
                                            kThirty.substr(0, 28), "\x01\x02\x03")),
                0, L"123456789012345678901234567890", L"123456789012345678901234567890",
                L"123456789012345678901234567890", L"2009", L"1234567890123456789012345678"},
        // Space padding stays; NUL padding ends the field.
        Id3Case{"Padding",
                AudioThenTag(10, TagBlock("TAG", Field("Song", 30, ' '), Field("Band", 30),
                                          Field("Album", 30, ' '), Field("99", 4),
                                          Field("ok", 28, ' '))),
                0, L"Song                          ", L"Band", L"Album                         ",
                L"99", L"ok                          "},
        // Code page 936 text comes back as Chinese.
        Id3Case{"GbkTitle",
                AudioThenTag(0, TagBlock("TAG", Field("\xD6\xD0\xCE\xC4", 30),
                                         Field("\xD6\xDC\xBD\xDC\xC2\xD7", 30), Field("", 30),
                                         Field("", 4), Field("", 28))),
                0, L"中文", L"周杰伦", L"", L"", L""},
        // ID3v1.1: zero byte and track number after the 28 comment bytes are not part of it.
        Id3Case{"Id3v11Track",
                AudioThenTag(200, TagBlock("TAG", Field("t", 30), Field("a", 30), Field("b", 30),
                                           "2001", Field(kThirty, 28), std::string("\0\x07\x0C", 3))),
                0, L"t", L"a", L"b", L"2001", L"1234567890123456789012345678"},
        // Another marker, or "TAG" one byte away from 128 before the end: no tag.
        Id3Case{"NoMarker", AudioThenTag(1, TagBlock("TAX", kThirty, kThirty, kThirty, "2009",
                                                      kThirty.substr(0, 28))),
                -1, L"kept", L"", L"", L"", L""},
        Id3Case{"MarkerOneByteEarly",
                [] {
                    // One byte after the block makes 129 bytes, so the last 128 begin with "AG1"
                    // instead of "TAG".
                    Bytes bytes = TagBlock("TAG", kThirty, kThirty, kThirty, "2009",
                                           kThirty.substr(0, 28));
                    bytes.push_back('x');
                    return bytes;
                }(),
                -1, L"kept", L"", L"", L"", L""},
        Id3Case{"Under128Bytes", Bytes{'T', 'A', 'G', 'a', 'b'}, -1, L"kept", L"", L"", L"", L""},
        Id3Case{"Exactly128Bytes",
                TagBlock("TAG", Field("x", 30), Field("", 30), Field("", 30), Field("", 4),
                         Field("", 28)),
                0, L"x", L"", L"", L"", L""},
        Id3Case{"EmptyFile", Bytes{}, -1, L"kept", L"", L"", L"", L""}),
    [](const ::testing::TestParamInfo<Id3Case>& info) { return std::string(info.param.name); });

TEST(Id3v1TagTest, ReadsAReadOnlyFile)
{
    ScratchFolder folder;
    const std::wstring path = folder.File(L"readonly.mp3");
    ScratchFolder::WriteBytes(path, AudioThenTag(300, TagBlock("TAG", Field("Locked", 30),
                                                               Field("", 30), Field("", 30),
                                                               Field("", 4), Field("", 28))));
    // Windows refuses write access to a file with this attribute, so OpenFile succeeds only if it
    // asks for reading alone.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

    Id3v1Tag tag;
    ASSERT_TRUE(tag.OpenFile(path.c_str()));
    EXPECT_EQ(ReadId3v1Tag(tag), 0);
    EXPECT_STREQ(tag.GetTitle(), L"Locked");
}

TEST(Id3v1TagTest, UnopenedFileHasNoTag)
{
    Id3v1Tag tag;
    EXPECT_FALSE(tag.OpenFile(L"Z:\\no\\such\\folder\\song.mp3"));
    // Reading after a failed open is allowed: it reports no tag, and the length and texts stay as
    // constructed.
    EXPECT_EQ(ReadId3v1Tag(tag), -1);
    EXPECT_EQ(tag.nFileLength, 0u);
    EXPECT_TRUE(tag.GetTitle().IsEmpty());
}
} // namespace
