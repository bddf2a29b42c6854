/*
 * Lets libzip write a new archive through RawFile. CreateZipArchive wraps a ZipSink in a libzip
 * source and opens an archive on it; the file itself is opened when libzip sends the begin-write
 * command during zip_close. SinkCallback then serves the writes and seeks and flushes at the
 * commit. Once the source exists the sink belongs to it and is deleted by the free command.
 */
#include "platform/zip_write.h"

#include <algorithm>
#include <cerrno>
#include "platform/file_io.h"

namespace platform {

namespace {

// The archive's side for libzip: the write commands only. The archive is
// new, so it reports that nothing exists to be read back.
struct ZipSink {
  std::string path;
  RawFile file;
  uint64_t pos = 0;   // where the next write goes
  uint64_t size = 0;  // the end of what was written
  zip_error_t error{};
};

// Records the error in the sink and returns -1, libzip's sign of failure; libzip fetches the
// details afterwards with ZIP_SOURCE_ERROR.
zip_int64_t Fail(ZipSink& sink, int zip_code, int system_code = 0) {
  zip_error_set(&sink.error, zip_code, system_code);
  return -1;
}

zip_int64_t SinkCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto& sink = *static_cast<ZipSink*>(state);
  switch (cmd) {
    case ZIP_SOURCE_STAT:
      // libzip takes a read error with ENOENT as "no archive yet".
      return Fail(sink, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_CLOSE:
      return Fail(sink, ZIP_ER_NOENT);
    case ZIP_SOURCE_BEGIN_WRITE:
      if (!sink.file.Open(sink.path, FileMode::Create, false)) return Fail(sink, ZIP_ER_OPEN, errno);
      sink.pos = 0;
      sink.size = 0;
      return 0;
    case ZIP_SOURCE_WRITE:
      if (!sink.file.WriteAt(sink.pos, data, static_cast<size_t>(len))) {
        return Fail(sink, ZIP_ER_WRITE, errno);
      }
      sink.pos += len;
      // libzip may seek back to fill in a header. After a write of 12 bytes at 14 in a file of
      // 100, pos is 26 while size must stay 100, as seeks from the end count from it.
      sink.size = std::max(sink.size, sink.pos);
      return static_cast<zip_int64_t>(len);
    case ZIP_SOURCE_SEEK_WRITE: {
      const zip_int64_t pos =
          zip_source_seek_compute_offset(sink.pos, sink.size, data, len, &sink.error);
      // zip_source_seek_compute_offset has already put its error into the sink, so Fail is not
      // used here.
      if (pos < 0) return -1;
      sink.pos = static_cast<uint64_t>(pos);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(sink.pos);
    case ZIP_SOURCE_COMMIT_WRITE: {
      const bool flushed = sink.file.Flush();
      sink.file.Close();
      return flushed ? 0 : Fail(sink, ZIP_ER_WRITE, errno);
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
      sink.file.Close();
      return 0;
    case ZIP_SOURCE_REMOVE:
      // An archive left with no entries.
      return RemoveFile(sink.path) || !FileExists(sink.path) ? 0 : Fail(sink, ZIP_ER_REMOVE, errno);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&sink.error, data, len);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&sink.error);
      delete &sink;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
      return Fail(sink, ZIP_ER_OPNOTSUPP);
  }
}

// Takes the text out and releases the error, so a caller must not call zip_error_fini on it again.
std::string Reason(zip_error_t& error) {
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return reason;
}

}  // namespace

zip_t* CreateZipArchive(const std::string& path, std::string& reason) {
  auto* sink = new ZipSink;
  sink->path = path;
  zip_error_init(&sink->error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(&SinkCallback, sink, &error);
  if (source == nullptr) {
    // Without a source no free command will come, so the sink is released by hand on this path
    // alone.
    zip_error_fini(&sink->error);
    delete sink;
    reason = Reason(error);
    return nullptr;
  }
  zip_t* zip = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) {
    zip_source_free(source);  // frees the sink
    reason = Reason(error);
    return nullptr;
  }
  zip_error_fini(&error);
  return zip;
}

}  // namespace platform
