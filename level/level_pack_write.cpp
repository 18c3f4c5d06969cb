// Writing a level pack. The same pack always gives the same bytes: the info
// record first, then the files in name order, each with the same time, mode
// and compression.
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "level/level_pack.h"
#include "level/level_pack_info.h"
#include "level/level_pack_limits.h"

namespace {

// 1980-01-01 00:00, the earliest time a zip entry can hold (MS-DOS form).
constexpr zip_uint16_t kEntryDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kEntryTime = 0;
constexpr zip_uint32_t kEntryMode = 0100644;  // a plain file, readable by all
constexpr zip_uint32_t kCompressionLevel = 9;

struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

bool AddEntry(zip_t* archive, const std::string& name, const std::string& data,
              std::string& reason) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        reason = std::string("cannot add ") + name + " (" +
                 zip_error_strerror(zip_get_error(archive)) + ")";
        return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_file_set_dostime(archive, at, kEntryTime, kEntryDate, 0) != 0 ||
        zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kCompressionLevel) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kEntryMode << 16) != 0) {
        reason = std::string("cannot add ") + name + " (" +
                 zip_error_strerror(zip_get_error(archive)) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool LevelPackBytes(const LevelPack& pack, std::string& bytes, std::string& reason) {
    if (!LevelPackAllowed(pack, reason)) {
        return false;
    }
    // The record must read back as written: no line breaks in a title, say.
    const std::string info = FormatLevelPackInfo(pack.info, pack.levelPath);
    LevelPackInfo readBack;
    std::string levelBack;
    if (!ParseLevelPackInfo(info, readBack, levelBack, reason)) {
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFreer> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        zip_error_fini(&error);
        reason = "out of memory";
        return false;
    }
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        reason = std::string("cannot make the archive (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    // The archive owns the buffer now; kept past zip_close, which writes into it.
    zip_source_keep(buffer.get());
    // The record's text outlives the archive: libzip reads it at zip_close.
    bool added = AddEntry(archive, kLevelPackInfoName, info, reason);
    for (auto file = pack.files.begin(); added && file != pack.files.end(); ++file) {
        added = AddEntry(archive, file->first, file->second, reason);
    }
    if (!added) {
        zip_discard(archive);
        return false;
    }
    if (zip_close(archive) != 0) {
        reason = std::string("cannot make the archive (") +
                 zip_error_strerror(zip_get_error(archive)) + ")";
        zip_discard(archive);
        return false;
    }
    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(buffer.get()) != 0) {
        reason = "cannot read the archive back";
        return false;
    }
    bytes.assign(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        reason = "cannot read the archive back";
        return false;
    }
    return true;
}

bool WriteLevelPack(const std::string& path, const LevelPack& pack, std::string& reason) {
    std::string bytes;
    if (!LevelPackBytes(pack, bytes, reason)) {
        return false;
    }
    // Written beside the pack and then moved over it, so that a failure
    // leaves no half pack behind and a reader never sees one.
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            reason = "cannot write " + partial;
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        reason = "cannot write " + path;
        return false;
    }
    return true;
}
