// The reader's pictures: one whose headers declare a size beyond the limits reaches no decoder,
// however it is taken; one at the limits still reads.
#include "platform/atlimage/CKwXImage.h"
#include "tests/platform/imagekit/ForgedPictures.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>

namespace {

// A stream that gives its bytes once: the picture's reader may read it through, and whoever comes
// after (a decoder reading from the stream) finds nothing to read, is counted, and so costs no
// work.
class OnceReadStream : public IStream {
 public:
  explicit OnceReadStream(const Bytes& bytes) : m_nSize(bytes.size()) {
    m_pInner = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  ~OnceReadStream() {
    if (m_pInner) m_pInner->Release();
  }
  bool Made() const { return m_pInner != nullptr; }
  // Reads asked for once every byte had been given.
  int ReadsAfterward() const { return m_nReadsAfterward; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IStream && riid != IID_ISequentialStream) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  // Lives on the test's stack: references are not counted.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead) *pcbRead = 0;
    if (m_nGiven >= m_nSize && cb > 0) {
      ++m_nReadsAfterward;
      return S_FALSE;
    }
    ULONG nRead = 0;
    const HRESULT hr = m_pInner->Read(pv, cb, &nRead);
    m_nGiven += nRead;
    if (pcbRead) *pcbRead = nRead;
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD dwOrigin, ULARGE_INTEGER* pNew) override {
    return m_pInner->Seek(move, dwOrigin, pNew);
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    ++m_nReadsAfterward;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* pStat, DWORD dwFlags) override { return m_pInner->Stat(pStat, dwFlags); }
  HRESULT STDMETHODCALLTYPE Clone(IStream** ppClone) override {
    *ppClone = nullptr;
    ++m_nReadsAfterward;
    return E_NOTIMPL;
  }

 private:
  IStream* m_pInner = nullptr;
  size_t m_nSize = 0;
  size_t m_nGiven = 0;
  int m_nReadsAfterward = 0;
};

// Each format the e-book shows, forged to each size beyond the limits, and the picture the
// mutation found; with the size each declares.
struct Forged {
  std::string strName;
  Bytes bytes;
  long long nWidth, nHeight;
};

std::vector<Forged> PicturesBeyondTheLimits() {
  // The GIF's frame stands at (1, 1) of a 7 x 5 screen: its picture is the screen, as wide as the
  // frame.
  std::vector<Forged> pictures = {
      {"the mutation's JPEG", MutatedJpeg(), 52171, 51915},
      {"a GIF's first frame beyond its screen", GifWithFirstFrameOf(kMaxImageSide + 1, 2), kMaxImageSide + 1, 5}};
  for (const ForgedFormat& format : ForgedFormats()) {
    if (!format.bReaderShows) continue;
    for (const ForgedSize& size : SizesBeyondTheLimits())
      pictures.push_back({std::string(format.pszName) + ", " + size.pszName, format.forge(size.nWidth, size.nHeight),
                          size.nWidth, size.nHeight});
  }
  return pictures;
}

void ExpectTooLarge(const PictureRefusal& why, const Forged& picture) {
  EXPECT_TRUE(why.IsTooLarge());
  EXPECT_EQ(picture.nWidth, why.nWidth);
  EXPECT_EQ(picture.nHeight, why.nHeight);
}

TEST(ReaderDeclaredSize, APictureBeyondTheLimitsReachesNoDecoder) {
  for (const Forged& picture : PicturesBeyondTheLimits()) {
    SCOPED_TRACE(picture.strName);
    OnceReadStream stream(picture.bytes);
    ASSERT_TRUE(stream.Made());
    CImage image;
    EXPECT_EQ(E_FAIL, image.Load(&stream));
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(0, stream.ReadsAfterward()) << "the stream was read again after its headers";
  }
}

// A book's picture, plain or scrambled where it lies, is refused when taken: it is left out, named
// with the size it declares.
TEST(ReaderDeclaredSize, ABooksPictureBeyondTheLimitsIsNotTaken) {
  for (const Forged& picture : PicturesBeyondTheLimits()) {
    SCOPED_TRACE(picture.strName);
    CKwXImage kept;
    PictureRefusal why;
    EXPECT_FALSE(CKwXImage::KeepImageBytes(kept, Bytes(picture.bytes), &why));
    EXPECT_TRUE(kept.IsNull());
    ExpectTooLarge(why, picture);
    const Bytes block = Masked(picture.bytes, 0x5A);
    CKwXImage inPlace;
    why = PictureRefusal();
    EXPECT_FALSE(CKwXImage::KeepImageBlock(inPlace, block.data(), block.size(), 0x5A, &why));
    EXPECT_TRUE(inPlace.IsNull());
    EXPECT_FALSE(inPlace.PictureFor(64, 48));
    ExpectTooLarge(why, picture);
  }
}

// A JPEG whose bytes cannot hold the frame it declares, a frame within the limits: the image kit
// refuses it in both programs, before a bitmap of the declared size is made.
TEST(ReaderDeclaredSize, AJpegTooShortForItsFrameIsRefusedAsTheAuthoringProgramRefusesIt) {
  const Bytes jpeg = JpegTooShortForItsFrame();
  ASSERT_TRUE(DeclaredSizeWithinLimits(jpeg.data(), jpeg.size(), 0, ImageFormatUnknown));
  CRasterImage authored;
  EXPECT_FALSE(authored.Decode(jpeg.data(), jpeg.size()));
  OnceReadStream stream(jpeg);
  ASSERT_TRUE(stream.Made());
  CImage image;
  EXPECT_EQ(E_FAIL, image.Load(&stream));
  EXPECT_TRUE(image.IsNull());
  CKwXImage kept;
  EXPECT_FALSE(CKwXImage::KeepImageBytes(kept, Bytes(jpeg)));
  EXPECT_TRUE(kept.IsNull());
  const Bytes block = Masked(jpeg, 0x5A);
  CKwXImage inPlace;
  EXPECT_FALSE(CKwXImage::KeepImageBlock(inPlace, block.data(), block.size(), 0x5A));
  EXPECT_TRUE(inPlace.IsNull());
}

// Real pictures as wide or as tall as the limits allow read, and as a book's pictures (kept as
// their bytes and decoded when drawn).
TEST(ReaderDeclaredSize, PicturesAtTheLimitsStillRead) {
  for (const PictureMaker& maker : PictureMakers()) {
    for (const ForgedSize& size : SizesAtTheLimits()) {
      if (size.nWidth * size.nHeight > 2 * kMaxImageSide) continue;
      SCOPED_TRACE(std::string(maker.pszName) + ", " + size.pszName);
      const int nWidth = static_cast<int>(size.nWidth), nHeight = static_cast<int>(size.nHeight);
      const Bytes bytes = maker.make(nWidth, nHeight);
      CKwXImage loaded;
      CKwXImage::LoadImageFromMemory(loaded, bytes.data(), bytes.size());
      EXPECT_EQ(nWidth, loaded.GetWidth());
      EXPECT_EQ(nHeight, loaded.GetHeight());
      CKwXImage kept;
      ASSERT_TRUE(CKwXImage::KeepImageBytes(kept, Bytes(bytes)));
      EXPECT_TRUE(kept.IsStored());
      const std::shared_ptr<const CImage> pPicture = kept.PictureFor(nWidth, nHeight);
      ASSERT_TRUE(pPicture);
      EXPECT_EQ(nWidth, pPicture->GetWidth());
      EXPECT_EQ(nHeight, pPicture->GetHeight());
    }
  }
}

}  // namespace
