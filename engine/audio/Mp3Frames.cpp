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

bool StartsWith(ByteSpan bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

std::uint32_t WordAt(ByteSpan bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

/// The count of an information frame, when `frame` is one that has it.
std::optional<std::uint32_t> AnnouncedFrames(const Mp3FrameHeader& header, ByteSpan frame) {
  if (header.Layer != 3) return std::nullopt;
  const auto tag = frame.subspan(std::min(frame.size(), header.TagOffset()));
  if (tag.size() < 12) return std::nullopt;
  const std::string_view name(reinterpret_cast<const char*>(tag.data()), 4);
  if ((name != "Xing" && name != "Info") || (WordAt(tag, 4) & 1) == 0) return std::nullopt;
  return WordAt(tag, 8);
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
  if (header.Layer == 1) {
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
  return 4 + (HasCrc ? 2 : 0) + sideInfo;
}

Mp3Frames Mp3Frames::Walk(ByteSpan file) {
  Mp3Frames walk;
  std::size_t at = 0;
  if (StartsWith(file, "ID3") && file.size() >= 10) {
    const auto size = (file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 | (file[9] & 0x7F);
    at = 10 + static_cast<std::size_t>(size) + ((file[5] & 0x10) ? 10 : 0);
  }
  const auto first = Mp3FrameHeader::Read(file.subspan(std::min(at, file.size())));
  if (!first || first->Length == 0 || at + first->Length > file.size()) return walk;
  walk.IsMp3 = true;
  walk.First = *first;
  walk.FirstFrame = at;
  walk.Announced = AnnouncedFrames(*first, file.subspan(at, first->Length));
  if (walk.Announced) at += first->Length;

  for (; at < file.size(); ++walk.Count) {
    const auto rest = file.subspan(at);
    const auto header = Mp3FrameHeader::Read(rest);
    if (!header || !header->Continues(*first)) {
      // Tags may follow the last frame.
      walk.Damaged = !StartsWith(rest, "TAG") && !StartsWith(rest, "APETAGEX") && !StartsWith(rest, "LYRICS");
      break;
    }
    if (static_cast<std::size_t>(header->Length) > rest.size()) {
      walk.Damaged = true;
      break;
    }
    at += header->Length;
  }
  walk.Damaged = walk.Damaged || walk.Count < walk.Announced.value_or(0);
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

}  // namespace pulselane
