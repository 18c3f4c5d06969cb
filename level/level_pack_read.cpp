// Reading a level pack: libzip opens the archive in memory, and every entry is
// checked by its name, type and size before it is unpacked, then read to its
// end so that a damaged entry fails its checksum here and not later.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "level/level_pack.h"
#include "level/level_pack_info.h"
#include "level/level_pack_limits.h"

namespace {

// Octal file-type bits of a Unix mode; the mask drops the permission bits, so 0100644 & 0170000
// gives 0100000, a regular file.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixRegularFile = 0100000;
constexpr std::uint32_t kUnixDirectory = 0040000;
constexpr std::uint32_t kUnixLink = 0120000;

// zip_discard closes without writing anything back, and also frees the source the archive took
// over when it was opened.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

std::string OpenFailure(int code) {
    switch (code) {
        case ZIP_ER_NOZIP:
            return "not a zip archive";
        case ZIP_ER_EXISTS:
            return "two entries have the same name";
        case ZIP_ER_MEMORY:
            return "out of memory";
        default: {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            // The message belongs to the error object, so it is copied into text before
            // zip_error_fini releases it.
            std::string text = std::string("damaged archive (") + zip_error_strerror(&error) + ")";
            zip_error_fini(&error);
            return text;
        }
    }
}

// The entry's file type from its Unix mode, when the archive records one.
std::uint32_t UnixType(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // A result of 0 means "type unknown", as for archives made on other systems; ReadArchive then
    // goes by the name alone.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX) {
        return 0;
    }
    // The mode sits in the upper 16 bits: 0100644 << 16, as the pack writer stores it, comes back
    // as 0100000.
    return (attributes >> 16) & kUnixTypeMask;
}

// Reads the whole entry, at most `size` bytes and then its end.
bool ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, const std::string& name,
               std::string& data, std::string& reason) {
    Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        reason = "cannot unpack " + PackNameForMessage(name) + " (" +
                 zip_error_strerror(zip_get_error(archive)) + ")";
        return false;
    }
    // The buffer is as large as the recorded size, which ReadArchive has already held within the
    // kMaxPackBytes total.
    data.assign(static_cast<std::size_t>(size), '\0');
    zip_uint64_t done = 0;
    // Once size bytes are in, one more byte is asked for: that read must report the end, which is
    // also where libzip compares the checksum. For a size of 5, reads might return 3, then 2, then
    // 0. An entry of size 0 goes straight to the extra read.
    while (true) {
        char extra = 0;
        const bool inside = done < size;
        const zip_int64_t got = inside ? zip_fread(entry.get(), data.data() + done, size - done)
                                       : zip_fread(entry.get(), &extra, 1);
        if (got < 0) {
            reason = "damaged entry " + PackNameForMessage(name) + " (" +
                     zip_error_strerror(zip_file_get_error(entry.get())) + ")";
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!inside) {
            reason = "entry " + PackNameForMessage(name) + " holds more than its recorded size";
            return false;
        }
        done += static_cast<zip_uint64_t>(got);
    }
    // No read asks for more than size - done, so a difference here can only mean that the entry
    // ended early.
    if (done != size) {
        reason = "entry " + PackNameForMessage(name) + " holds less than its recorded size";
        return false;
    }
    return true;
}

// Works in two passes: the first checks every entry's metadata and lists the files, the second
// unpacks them by index. The caller's pack is assigned only after everything has succeeded, so a
// failure leaves it as it was.
bool ReadArchive(zip_t* archive, LevelPack& pack, std::string& reason) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<zip_uint64_t>(count) > kMaxPackEntries) {
        reason = "more than " + std::to_string(kMaxPackEntries) + " entries";
        return false;
    }
    // Names, types and sizes first: nothing is unpacked from a pack that
    // claims more than a level can need.
    std::uint64_t total = 0;
    std::vector<std::pair<zip_uint64_t, std::string>> files;
    std::set<std::string> names;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        // ZIP_FL_ENC_RAW gives the name's bytes as stored, without conversion, so the checks below
        // see exactly what the archive holds.
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        zip_stat_t stat;
        if (raw == nullptr || zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0) {
            reason = "damaged archive (an entry cannot be read)";
            return false;
        }
        std::string name = raw;
        if (!names.insert(name).second) {
            reason = "two entries have the same name " + PackNameForMessage(name);
            return false;
        }
        const std::uint32_t type = UnixType(archive, index);
        const bool folder = !name.empty() && name.back() == '/';
        // The next test would refuse a link too; it is caught here to get a reason of its own.
        if (type == kUnixLink) {
            reason = "entry " + PackNameForMessage(name) + " is a link";
            return false;
        }
        // An unknown type passes, and a directory type passes only when the name ends in a slash.
        if (type != 0 && type != kUnixRegularFile && !(folder && type == kUnixDirectory)) {
            reason = "entry " + PackNameForMessage(name) + " is not a file";
            return false;
        }
        if (folder) {
            // Folders a zip tool adds on its own carry nothing; their names still must be sound.
            name.pop_back();
            std::string why;
            // PackPathAllowed judges file paths, so the folder is tested through an invented file
            // inside it: "art/" is checked as "art/x.png".
            if (!PackPathAllowed(name + "/x.png", why) || stat.size != 0) {
                reason = "entry " + PackNameForMessage(raw) +
                         " is a folder with a name a pack cannot hold";
                return false;
            }
            continue;
        }
        if (name != kLevelPackInfoName && !PackPathAllowed(name, reason)) {
            return false;
        }
        // total never exceeds kMaxPackBytes, so the subtraction cannot wrap, while total +
        // stat.size could for a huge claimed size. With a limit of 100 and a total of 70, an entry
        // of 30 passes and one of 31 is refused.
        if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMaxPackBytes - total) {
            reason = "more than " + std::to_string(kMaxPackBytes / (1024 * 1024)) +
                     " MiB of unpacked files";
            return false;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
            stat.encryption_method != ZIP_EM_NONE) {
            reason = "entry " + PackNameForMessage(name) + " is encrypted";
            return false;
        }
        // A method libzip does not report is refused just like an unsupported one.
        if ((stat.valid & ZIP_STAT_COMP_METHOD) == 0 ||
            (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
            reason = "entry " + PackNameForMessage(name) + " is compressed in an unusual way";
            return false;
        }
        total += stat.size;
        files.emplace_back(index, name);
    }
    // Looked for only after the loop, since the record may stand anywhere in the archive.
    if (names.count(kLevelPackInfoName) == 0) {
        reason = std::string("no info record (") + kLevelPackInfoName + ")";
        return false;
    }

    // Filled apart from pack, so that a bad entry halfway through cannot leave the caller with a
    // mixture.
    LevelPack read;
    for (const auto& [index, name] : files) {
        zip_stat_t stat;
        zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat);
        // The record has a tighter limit than the other files, applied before it is unpacked.
        if (name == kLevelPackInfoName && stat.size > kMaxPackInfoBytes) {
            reason =
                "the info record is longer than " + std::to_string(kMaxPackInfoBytes) + " bytes";
            return false;
        }
        std::string data;
        if (!ReadEntry(archive, index, stat.size, name, data, reason)) {
            return false;
        }
        if (name == kLevelPackInfoName) {
            if (!ParseLevelPackInfo(data, read.info, read.levelPath, reason)) {
                return false;
            }
        } else {
            // The first pass refused repeated names, so emplace cannot meet an existing key and
            // drop a file.
            read.files.emplace(name, std::move(data));
        }
    }
    // Needs the info and all the files together, hence after the loop; the writer applies the same
    // check before it packs.
    if (!LevelPackAllowed(read, reason)) {
        return false;
    }
    pack = std::move(read);
    return true;
}

}  // namespace

bool ReadLevelPackFromMemory(const void* data, std::size_t size, LevelPack& pack,
                             std::string& reason) {
    if (size > kMaxPackArchiveBytes) {
        reason = "bigger than a level pack can be";
        return false;
    }
    if (size == 0) {
        // libzip would take it for a new, empty archive.
        reason = "an empty file, not a zip archive";
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of data with the caller: libzip reads from it directly, so it must
    // stay valid until the archive is closed on return.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        reason = "out of memory";
        return false;
    }
    // On success the archive owns the source and frees it when closed; on failure the source is
    // still ours, hence the zip_source_free below.
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_source_free(source);
        reason = OpenFailure(zip_error_code_zip(&error));
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return ReadArchive(archive.get(), pack, reason);
}

bool ReadLevelPack(const std::string& path, LevelPack& pack, std::string& reason) {
    // A folder, a pipe or a device would be read forever or not at all.
    std::error_code error;
    // A missing path is let through here and fails at the open below, as "cannot be read".
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
        reason = "not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return false;
    }
    std::string bytes;
    char block[65536];
    // The last, short block makes read fail but still counts in gcount: a file of 70000 bytes
    // gives 65536, then 4464, then 0, which ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so an oversized file is given up at most one block past the
        // limit.
        if (bytes.size() > kMaxPackArchiveBytes) {
            reason = "bigger than a level pack can be";
            return false;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error, which would
    // otherwise pass for a shorter file.
    if (in.bad()) {
        reason = "cannot be read";
        return false;
    }
    return ReadLevelPackFromMemory(bytes.data(), bytes.size(), pack, reason);
}
