#pragma once

// Zip archives made in a test, entry by entry, with libzip: what a level pack
// holds and also what no pack writer would make (links, odd modes, stored
// entries whose bytes a test then damages).

#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
    std::uint32_t unixMode = 0100644;  // 0120777: a link; 0: no Unix attributes
    bool stored = false;               // kept uncompressed, so its bytes show in the archive
};

// The archive's bytes; empty when libzip refused (the test then fails on it).
inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive, entry.name.c_str(), data, 0) : -1;
        if (index < 0) {
            zip_source_free(data);
            ok = false;
            break;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_external_attributes(
            archive, at, 0, entry.unixMode ? ZIP_OPSYS_UNIX : ZIP_OPSYS_DOS, entry.unixMode << 16);
    }
    std::string bytes;
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_open(buffer) == 0) {
        char block[4096];
        zip_int64_t got = 0;
        while ((got = zip_source_read(buffer, block, sizeof block)) > 0) {
            bytes.append(block, static_cast<std::size_t>(got));
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

// Replaces every occurrence of `from` in `bytes` by `to` (of the same length):
// a name in both the entry's local and central header, say.
inline std::string ReplaceAll(std::string bytes, const std::string& from, const std::string& to) {
    for (std::size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
    }
    return bytes;
}
