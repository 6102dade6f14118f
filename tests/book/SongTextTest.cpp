/*
 * Checks that a song's fields survive being written as tagged text and read back. The reader takes
 * the fields in a fixed order, searches the whole text for each pair and stops at the first one it
 * cannot find. Fields it does not reach keep what the item held before, so some tests read into a
 * filled item and others into a new one.
 */
#include "book/SongText.h"
#include <gtest/gtest.h>

namespace
{
// The values are awkward on purpose: a percent sign that a format call would interpret, angle
// brackets that form none of the song's tags, an empty album and a line break. The lyric has an
// empty line and two lines with the same time, so dropping or merging lines would change the count
// of three.
AudioItem FilledSong()
{
    AudioItem item;
    item.nSize = 1234;
    item.strWorkPath = L"C:\\Temp0\\KwAudioTemp3.a.mp3";
    item.strName = L"a 100%s.mp3";
    item.strTitle = L"月亮代表我的心";
    item.strArtist = L"<artist>";
    item.strYear = L"1977";
    item.strAlbum = L"";
    item.strComment = L"line one\r\nline two";
    item.lyric.ParseText(L"[00:01.00]你问我爱你有多深\n[00:05.50]\n[00:05.50]same [time]\n");
    return item;
}

TEST(SongTextTest, WritesEveryPairInOrder)
{
    // Text is already present, to show that the writer appends to it.
    CString strText = L"<AudioNum>";
    AudioItem item;
    item.strName = L"n";
    item.strYear = L"y";
    item.lyric.ParseText(L"[00:01.00]x\n");
    WriteAudioItemText(item, strText);
    EXPECT_STREQ(strText, L"<AudioNum><AudioName>n</AudioName><strTitle></strTitle>"
                          L"<strArtist></strArtist><strYear>y</strYear><strAlbum></strAlbum>"
                          L"<strComment></strComment><strLyrics>[00:01.00]x\n</strLyrics>");
}

TEST(SongTextTest, TextReadsBackIntoANewItem)
{
    const AudioItem song = FilledSong();
    CString strText;
    WriteAudioItemText(song, strText);
    AudioItem copy;
    ReadAudioItemText(copy, strText);
    EXPECT_STREQ(copy.strName, song.strName);
    EXPECT_STREQ(copy.strTitle, song.strTitle);
    EXPECT_STREQ(copy.strArtist, song.strArtist);
    EXPECT_STREQ(copy.strYear, song.strYear);
    EXPECT_STREQ(copy.strAlbum, song.strAlbum);
    EXPECT_STREQ(copy.strComment, song.strComment);
    ASSERT_EQ(copy.lyric.arrLines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(copy.lyric.arrLines[i].strTag, song.lyric.arrLines[i].strTag);
        EXPECT_EQ(copy.lyric.arrLines[i].nTime, song.lyric.arrLines[i].nTime);
        EXPECT_STREQ(copy.lyric.arrLines[i].strText, song.lyric.arrLines[i].strText);
    }
    EXPECT_EQ(copy.nSize, 0u) << "size and working copy are not part of the text";
    EXPECT_TRUE(copy.strWorkPath.IsEmpty());
}

// The year pair is absent, so name, title and artist are replaced, while album, comment and lyric
// stay as FilledSong set them although their pairs are in the text.
TEST(SongTextTest, MissingPairEndsTheReading)
{
    AudioItem item = FilledSong();
    ReadAudioItemText(item, L"<AudioName>b.mp3</AudioName><strTitle>T</strTitle>"
                            L"<strArtist>A</strArtist><strAlbum>new</strAlbum>"
                            L"<strComment>new</strComment><strLyrics></strLyrics>");
    EXPECT_STREQ(item.strName, L"b.mp3");
    EXPECT_STREQ(item.strTitle, L"T");
    EXPECT_STREQ(item.strArtist, L"A");
    EXPECT_STREQ(item.strYear, L"1977");
    EXPECT_STREQ(item.strAlbum, L"");
    EXPECT_STREQ(item.strComment, L"line one\r\nline two");
    EXPECT_EQ(item.lyric.arrLines.size(), 3u);
    EXPECT_EQ(item.nSize, 1234u);
}

// Typed tags are escaped where they would start one of the song's tags, so they read back whole.
TEST(SongTextTest, ValueHoldingTagsReadsBackWhole)
{
    AudioItem item;
    item.strName = L"a</AudioName>b";
    // The middle part resembles a close tag but has an ampersand after the bracket, which must
    // come back unchanged.
    item.strTitle = L"<strArtist><&/strTitle></AudioNum>";
    CString strText;
    WriteAudioItemText(item, strText);
    AudioItem copy;
    ReadAudioItemText(copy, strText);
    EXPECT_STREQ(copy.strName, L"a</AudioName>b");
    EXPECT_STREQ(copy.strTitle, L"<strArtist><&/strTitle></AudioNum>");
}

TEST(SongTextTest, PairsAreFoundAnywhereInTheText)
{
    AudioItem item;
    // Close tag first: the value is empty; pairs out of order are still found.
    ReadAudioItemText(item, L"</AudioName>x<AudioName><strLyrics>[00:02.00]b\n</strLyrics>"
                            L"<strComment>c</strComment><strAlbum>al</strAlbum>"
                            L"<strYear>y</strYear><strArtist>ar</strArtist><strTitle>t</strTitle>");
    // An empty value still counts as found, so the reading goes on to the title, which stands last
    // in the text.
    EXPECT_STREQ(item.strName, L"");
    EXPECT_STREQ(item.strTitle, L"t");
    EXPECT_STREQ(item.strComment, L"c");
    ASSERT_EQ(item.lyric.arrLines.size(), 1u);
    // Two seconds give 2000, so line times are in milliseconds.
    EXPECT_EQ(item.lyric.arrLines[0].nTime, 2000);
}
} // namespace
