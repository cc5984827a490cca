#include "engine/audio/Mp3Frames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pulselane {
namespace {

constexpr std::array<std::array<int, 15>, 5> kBitRates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2 and 2.5, layers II and III
}};

/// How many frames in a row make a stream, rather than bytes that happen to look like a header.
constexpr int kFramesInARow = 3;

bool StartsWith(ByteSpan bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

std::uint32_t WordAt(ByteSpan bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

std::uint32_t LittleWordAt(ByteSpan bytes, std::size_t at) {
  return std::uint32_t{bytes[at + 3]} << 24 | std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 1]} << 8 |
         bytes[at];
}

/// The length of an ID3v2 tag that begins `bytes`, header and footer included, or 0 when none does.
std::size_t Id3v2Length(ByteSpan bytes, std::string_view mark) {
  if (bytes.size() < 10 || !StartsWith(bytes, mark) || bytes[3] == 0xFF || bytes[4] == 0xFF) return 0;
  if (((bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80) != 0) return 0;
  const std::size_t size =
      (bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F);
  return 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
}

/// The length of a tag that begins `bytes` where the frames have ended, or 0 when none does. An APE tag is found by
/// its header only, and an ID3v2 tag of the end by its footer only where that stands alone; the rest of either is
/// bytes that are no frame.
std::size_t TagLength(ByteSpan bytes) {
  if (StartsWith(bytes, "TAG")) return 128;
  if (const std::size_t id3 = Id3v2Length(bytes, "ID3")) return id3;
  if (StartsWith(bytes, "3DI") && bytes.size() >= 10) return 10;
  if (StartsWith(bytes, "APETAGEX") && bytes.size() >= 32) {
    constexpr std::uint32_t kIsHeader = 1u << 29;
    return 32 + ((LittleWordAt(bytes, 20) & kIsHeader) ? LittleWordAt(bytes, 12) : 0);
  }
  return 0;
}

/// Whether `count` frames that continue `first` follow each other from `at`, or fewer that end where the file does.
bool FramesInARow(ByteSpan file, std::size_t at, const Mp3FrameHeader& first, int count) {
  for (int frame = 0; frame < count; ++frame) {
    if (at == file.size() && frame > 0) return true;
    const auto header = Mp3FrameHeader::Read(file.subspan(std::min(at, file.size())));
    if (!header || !header->Continues(first) || at + header->Length > file.size()) return false;
    at += header->Length;
  }
  return true;
}

/// Whether frames that continue `first` begin again after `from`.
bool Resumes(ByteSpan file, std::size_t from, const Mp3FrameHeader& first) {
  for (std::size_t at = from; at + 4 <= file.size(); ++at) {
    if (file[at] == 0xFF && FramesInARow(file, at, first, kFramesInARow)) return true;
  }
  return false;
}

/// Where the information tag of `frame` begins, when it has one. Encoders write it right after the side information;
/// the offset past a checksum is looked at too, as it costs nothing.
std::optional<std::size_t> TagAt(const Mp3FrameHeader& header, ByteSpan frame) {
  if (header.Layer != 3) return std::nullopt;
  for (const std::size_t at : {header.TagOffset(), header.TagOffset() + 2}) {
    if (at + 12 > frame.size()) continue;
    const std::string_view name(reinterpret_cast<const char*>(frame.data() + at), 4);
    if ((name == "Xing" || name == "Info") && (WordAt(frame, at + 4) & 1) != 0) return at;
    if (!header.HasCrc) break;
  }
  return std::nullopt;
}

/// The check sum of an encoder's extension to the information tag, over everything of the frame before it.
std::uint16_t ExtensionCheck(ByteSpan bytes) {
  std::uint16_t check = 0;
  for (const std::uint8_t byte : bytes) {
    check ^= byte;
    for (int bit = 0; bit < 8; ++bit) check = (check & 1) ? (check >> 1) ^ 0xA001 : check >> 1;
  }
  return check;
}

}  // namespace

std::optional<Mp3FrameHeader> Mp3FrameHeader::Read(ByteSpan bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return std::nullopt;
  constexpr std::array<int, 4> kVersions{3, 0, 2, 1};
  constexpr std::array<std::array<int, 3>, 2> kRates{{{44100, 48000, 32000}, {22050, 24000, 16000}}};
  Mp3FrameHeader header;
  header.Version = kVersions[(bytes[1] >> 3) & 3];
  header.Layer = 4 - ((bytes[1] >> 1) & 3);
  const int bitRateIndex = bytes[2] >> 4;
  const int rateIndex = (bytes[2] >> 2) & 3;
  if (header.Version == 0 || header.Layer == 4 || bitRateIndex == 15 || rateIndex == 3) return std::nullopt;

  header.SampleRate = kRates[header.Version == 1 ? 0 : 1][rateIndex] / (header.Version == 3 ? 2 : 1);
  const int table = header.Version == 1 ? header.Layer - 1 : header.Layer == 1 ? 3 : 4;
  const int bitRate = kBitRates[table][bitRateIndex] * 1000;
  const int padding = (bytes[2] >> 1) & 1;
  if (bitRate == 0) {
    // Free format: the padding alone is no length.
    header.Length = 0;
  } else if (header.Layer == 1) {
    header.Length = (12 * bitRate / header.SampleRate + padding) * 4;
  } else {
    const int perSlot = header.Layer == 3 && header.Version != 1 ? 72 : 144;
    header.Length = perSlot * bitRate / header.SampleRate + padding;
  }
  header.Mono = (bytes[3] >> 6) == 3;
  header.HasCrc = (bytes[1] & 1) == 0;
  std::copy_n(bytes.begin(), 4, header.Bytes);
  return header;
}

bool Mp3FrameHeader::Continues(const Mp3FrameHeader& first) const {
  return Version == first.Version && Layer == first.Layer && SampleRate == first.SampleRate && Length > 0;
}

std::size_t Mp3FrameHeader::TagOffset() const {
  const int sideInfo = Version == 1 ? (Mono ? 17 : 32) : (Mono ? 9 : 17);
  return 4 + sideInfo;
}

int Mp3FrameHeader::SamplesPerFrame() const { return Layer == 1 ? 384 : Layer == 3 && Version != 1 ? 576 : 1152; }

Mp3Frames Mp3Frames::Walk(ByteSpan file) {
  Mp3Frames walk;
  // Other formats are told by their first bytes.
  if (StartsWith(file, "RIFF") || StartsWith(file, "RIFX") || StartsWith(file, "RF64")) return walk;
  std::size_t at = 0;
  while (const std::size_t tag = Id3v2Length(file.subspan(at), "ID3")) at = std::min(file.size(), at + tag);

  bool freeFormat = false;
  for (; at + 4 <= file.size(); ++at) {
    if (file[at] != 0xFF) continue;
    const auto header = Mp3FrameHeader::Read(file.subspan(at));
    if (!header) continue;
    if (header->Length == 0) {
      freeFormat = true;
      continue;
    }
    if (FramesInARow(file, at, *header, kFramesInARow)) break;
  }
  if (at + 4 > file.size()) {
    if (freeFormat) {
      walk.IsMp3 = true;
      walk.Fault = "it is a free-format MP3, whose frames give no length; such files are not played";
    }
    return walk;
  }
  walk.IsMp3 = true;
  walk.First = *Mp3FrameHeader::Read(file.subspan(at));
  walk.FirstFrame = at;
  const ByteSpan firstFrame = file.subspan(at, walk.First.Length);
  if (const auto tag = TagAt(walk.First, firstFrame)) {
    walk.Announced = WordAt(firstFrame, *tag + 8);
    at += walk.First.Length;
  }

  while (at < file.size()) {
    const auto rest = file.subspan(at);
    if (const auto header = Mp3FrameHeader::Read(rest); header && header->Continues(walk.First)) {
      if (static_cast<std::size_t>(header->Length) > rest.size()) {
        walk.Fault = "its last frame is cut short";
        break;
      }
      at += header->Length;
      walk.End = at;
      ++walk.Count;
      continue;
    }
    // A tag in the middle, as one file after another gives; frames may follow it.
    if (const std::size_t tag = TagLength(rest); tag > 0 && tag <= rest.size()) {
      at += tag;
      continue;
    }
    if (Resumes(file, at + 1, walk.First)) walk.Fault = "it has something that is no sound between its frames";
    break;
  }
  if (walk.End == 0) walk.End = walk.FirstSound();
  if (walk.Fault.empty() && walk.Count < walk.Announced.value_or(0)) {
    walk.Fault = "it holds fewer frames than it announces";
  }
  if (walk.Fault.empty() && walk.Count == 0) walk.Fault = "it holds no frames of sound";
  return walk;
}

std::string Mp3InformationFrame(const Mp3FrameHeader& like, std::uint32_t frames) {
  if (like.Layer != 3) return {};
  std::uint8_t header[4];
  std::copy_n(like.Bytes, 4, header);
  header[1] |= 1;     // without a checksum
  header[2] &= 0x0C;  // the sample rate kept; no padding, no private bit
  Mp3FrameHeader frame = like;
  frame.HasCrc = false;
  const std::size_t needed = frame.TagOffset() + 12;
  // The lowest bit rate whose frame holds the tag.
  for (int index = 1; index < 15; ++index) {
    header[2] = static_cast<std::uint8_t>((header[2] & 0x0F) | index << 4);
    const auto sized = Mp3FrameHeader::Read(ByteSpan(header, 4));
    if (!sized || static_cast<std::size_t>(sized->Length) < needed) continue;
    std::string bytes(static_cast<std::size_t>(sized->Length), '\0');
    std::copy_n(header, 4, bytes.begin());
    const std::uint32_t fields[] = {1, frames};  // the flag of the frame count, and the count
    auto* tag = bytes.data() + frame.TagOffset();
    std::copy_n("Xing", 4, tag);
    for (int field = 0; field < 2; ++field) {
      for (int byte = 0; byte < 4; ++byte)
        tag[4 + field * 4 + byte] = static_cast<char>(fields[field] >> (24 - 8 * byte));
    }
    return bytes;
  }
  return {};
}

std::string Mp3SilentFrame(const Mp3FrameHeader& like) {
  std::uint8_t header[4];
  std::copy_n(like.Bytes, 4, header);
  header[1] |= 1;                                                      // without a checksum
  header[2] = static_cast<std::uint8_t>((header[2] & 0x0C) | 1 << 4);  // the lowest bit rate, no padding
  std::string bytes(static_cast<std::size_t>(Mp3FrameHeader::Read(ByteSpan(header, 4))->Length), '\0');
  std::copy_n(header, 4, bytes.begin());
  return bytes;
}

std::string Mp3InformationFrame(const Mp3FrameHeader& header, ByteSpan frame, std::uint32_t frames,
                                std::uint32_t bytes) {
  const auto tag = TagAt(header, frame);
  if (!tag) return {};
  std::string copy(reinterpret_cast<const char*>(frame.data()), frame.size());
  const auto write = [&](std::size_t at, std::uint32_t value, int size) {
    for (int byte = 0; byte < size; ++byte) copy[at + byte] = static_cast<char>(value >> (8 * (size - 1 - byte)));
  };
  // The encoder's extension follows the fields that the flags name, and ends with a check of the frame before it.
  const std::uint32_t flags = WordAt(frame, *tag + 4);
  const std::size_t extension =
      *tag + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
  const std::size_t check = extension + 34;
  const bool checked = check + 2 <= frame.size() &&
                       ExtensionCheck(frame.first(check)) == (std::uint16_t{frame[check]} << 8 | frame[check + 1]);
  write(*tag + 8, frames, 4);
  if ((flags & 2) != 0 && *tag + 16 <= copy.size()) write(*tag + 12, bytes, 4);
  if (checked) write(check, ExtensionCheck(AsBytes(copy).first(check)), 2);
  return copy;
}

}  // namespace pulselane
