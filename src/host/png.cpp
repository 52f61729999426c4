// A minimal PNG writer: 8-bit RGB, no filtering, one zlib stream.
#include "host/png.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host_file.h"
#include "pc/palette.h"

namespace vt3 {

namespace {

// Most significant byte first, the order PNG uses for its numbers: 640 goes out as 00 00 02 80.
void putBig32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back((v >> 24) & 0xFF);
    out.push_back((v >> 16) & 0xFF);
    out.push_back((v >> 8) & 0xFF);
    out.push_back(v & 0xFF);
}

// `type` must hold at least four characters, since exactly four are copied. Empty data is fine:
// the chunk is then a length of 0, the type and the CRC.
void putChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
    putBig32(out, std::uint32_t(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    putBig32(out, std::uint32_t(crc));
}

}  // namespace

namespace {

// Builds the whole file in memory, so a bad picture or a failed compression throws before either
// writer touches the disk.
std::vector<unsigned char> pngFile(const Picture& picture) {
    const int w = picture.width;
    const int h = picture.height;
    // The size check also keeps every at() in the loop below within `pixels`.
    if (w <= 0 || h <= 0 || picture.pixels.size() != std::size_t(w) * std::size_t(h))
        throw std::runtime_error("writePng: empty picture");
    std::vector<unsigned char> raw;
    // Each row takes one filter byte and three bytes a pixel: 320 x 200 needs 200 * 961 = 192200
    // bytes.
    raw.reserve(std::size_t(h) * (1 + 3 * std::size_t(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter type None
        for (int x = 0; x < w; ++x) {
            const Rgb& c = vgaPalette[picture.at(x, y)];
            raw.push_back(c.r);
            raw.push_back(c.g);
            raw.push_back(c.b);
        }
    }
    // Goes into compress2 as the room available and comes back as the length used, so the buffer
    // must be cut to it before it becomes a chunk.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        throw std::runtime_error("writePng: compression failed");
    packed.resize(packedSize);

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    putBig32(header, std::uint32_t(w));
    putBig32(header, std::uint32_t(h));
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    return file;
}

// fopen's mode "x" makes the file or fails: never an existing one, never
// through a link.
bool writeNew(const std::filesystem::path& path, const Picture& picture) {
    const char* const mode = "wbx";
    const std::vector<unsigned char> file = pngFile(picture);
    // Cleared so that an EEXIST left by an earlier call cannot pass for this one's result.
    errno = 0;
    FILE* out = std::fopen(path.string().c_str(), mode);
    if (!out) {
        if (errno == EEXIST) return false;
        throw std::runtime_error(std::strerror(errno));
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Kept now because fclose may overwrite errno.
    const int writeError = errno;
    // fclose stands first so that it runs even after a short write; buffered bytes may also fail
    // only here, when they are flushed.
    if (std::fclose(out) != 0 || !written) {
        // The half-written file goes, or the next try would find the name taken. Mode "x" means
        // this call made it, so no earlier file is lost.
        std::remove(path.string().c_str());
        throw std::runtime_error(std::strerror(written ? errno : writeError));
    }
    return true;
}

}  // namespace

void writePng(const std::filesystem::path& path, const Picture& picture) {
    const std::vector<unsigned char> file = pngFile(picture);
    try {
        replaceHostFile(path,
                        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    } catch (const HostFileError& e) {
        throw std::runtime_error(e.what());
    }
}

bool writeNewPng(const std::filesystem::path& path, const Picture& picture) {
    return writeNew(path, picture);
}

}  // namespace vt3
