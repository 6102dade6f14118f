#pragma once
// Pictures decoded for drawing, kept while they are likely to be drawn again. A picture is held
// as the bytes it was read from; what a page shows is decoded at the size it is drawn and kept
// here, within a fixed number of bytes: the least recently used leave first. The pages on
// screen and their neighbours fit many times over; a whole book of camera photos never has to.
// Both programs keep their own kind of decoded picture (T) in one of these. Any thread may use
// it; a picture taken out stays alive for its taker even when the cache lets it go.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

// Each held picture gets a number of its own, never reused in a run: the key of its decodings.
uint64_t NewDecodedPictureId();

// What one cache holds at most: a single picture at the largest size the decoders accept
// (ImagePixels.h) fits in it.
constexpr size_t kDecodedPictureBound = 128u * 1024 * 1024;

template <class T>
class DecodedPictureCache
{
public:
    explicit DecodedPictureCache(size_t nBound = kDecodedPictureBound) : m_nBound(nBound) {}
    DecodedPictureCache(const DecodedPictureCache&) = delete;
    DecodedPictureCache& operator=(const DecodedPictureCache&) = delete;

    // The picture's decoding at that size, or nullptr when none is held.
    std::shared_ptr<const T> Find(uint64_t id, int nWidth, int nHeight)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->id == id && it->nWidth == nWidth && it->nHeight == nHeight) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return it->pPicture;
            }
        }
        return nullptr;
    }

    // Keeps a decoding of nBytes; older ones leave until everything fits the bound. One larger
    // than the bound is not kept.
    void Add(uint64_t id, int nWidth, int nHeight, std::shared_ptr<const T> pPicture, size_t nBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (nBytes > m_nBound)
            return;
        while (!m_entries.empty() && m_nBytes + nBytes > m_nBound) {
            m_nBytes -= m_entries.back().nBytes;
            m_entries.pop_back();
        }
        m_entries.push_front(Entry{id, nWidth, nHeight, std::move(pPicture), nBytes});
        m_nBytes += nBytes;
    }

    // Lets go of every decoding of a picture that is gone.
    void Forget(uint64_t id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->id == id) {
                m_nBytes -= it->nBytes;
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    size_t Bytes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nBytes;
    }
    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
    }
    size_t Bound() const { return m_nBound; }

private:
    struct Entry
    {
        uint64_t id;
        int nWidth;
        int nHeight;
        std::shared_ptr<const T> pPicture;
        size_t nBytes;
    };

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;
    size_t m_nBytes = 0;
    const size_t m_nBound;
};

// The size a picture of nWidth x nHeight is decoded at to be drawn at nDrawWidth x nDrawHeight:
// never larger than the picture, never smaller than what is drawn. With bJpegScaling the
// JPEG decoder's own reductions (1/2, 1/4, 1/8, rounded up) are used as they come; otherwise the
// drawn size itself.
void DecodeSizeFor(int nWidth, int nHeight, int nDrawWidth, int nDrawHeight, bool bJpegScaling,
                   int& nDecodeWidth, int& nDecodeHeight, int& nJpegDenominator);
