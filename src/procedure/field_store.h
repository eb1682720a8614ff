#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/field.h"
#include "procedure/num.h"

namespace kolbrant {

// The text "对称" (symmetric) that stands in a centroid field of a section
// symmetric about that axis.
inline constexpr std::string_view kSymmetric = "对称";

// One write of the Compute procedure: the field and the text it got.
struct Write {
  Field field;
  std::string text;
  friend bool operator==(const Write&, const Write&) = default;
};

// A field's text: in place when it is as short as every number the procedure
// writes, so that a calculation's writes allocate nothing; on the heap when
// it is longer (whatever was typed or pasted).
class StoredText {
 public:
  std::string_view view() const {
    return spilled_ ? std::string_view(long_) : std::string_view(short_.data(), size_);
  }
  void assign(std::string_view text) {
    spilled_ = text.size() > short_.size();
    if (spilled_) {
      long_.assign(text);
    } else {
      std::copy(text.begin(), text.end(), short_.begin());
      size_ = static_cast<unsigned char>(text.size());
    }
  }

 private:
  std::array<char, 30> short_;  // a number's text is 22 bytes at most
  unsigned char size_ = 0;
  bool spilled_ = false;
  std::string long_;
};

// The texts of a calculator window's fields: the only store of values between
// the steps of a calculation. Every write can be logged in order.
class FieldStore {
 public:
  std::string_view text(Field f) const { return texts_[index(f)].view(); }
  void set_text(Field f, std::string_view text);

  // A field used as an operand: its text read as a number now.
  Num operator[](Field f) const {
    const std::size_t i = index(f);
    return value_known_[i] ? Num(values_[i]) : read(f);
  }

  // Writes a number: its 15-digit text becomes the field's text.
  void write(Field f, Num value);

  // Writes "对称" into a centroid field of a symmetric section.
  void write_symmetric(Field f);
  bool written_symmetric(Field f) const { return symmetric_[index(f)]; }
  void clear_symmetric() { symmetric_.reset(); }

  void log_writes(bool on) { logging_ = on; }
  const std::vector<Write>& log() const { return log_; }
  // The field of the latest write since the log was cleared, logged or not.
  std::optional<Field> last_written() const { return last_written_; }
  void clear_log() {
    log_.clear();
    last_written_.reset();
  }

 private:
  Num read(Field f) const;  // reads the text and keeps what it reads as
  void record(Field f) {
    last_written_ = f;
    if (logging_) append_to_log(f);
  }
  void append_to_log(Field f);

  std::array<StoredText, kFieldCount> texts_;
  // What each text reads as, once read or written: reading is a function of
  // the text alone, and a Compute reads some texts several times over (x four
  // times in one formula). A write keeps what its own text reads as, never the
  // unrounded number. Forgotten whenever another text is set.
  mutable std::array<double, kFieldCount> values_{};
  mutable std::bitset<kFieldCount> value_known_;
  std::bitset<kFieldCount> symmetric_;
  std::vector<Write> log_;
  std::optional<Field> last_written_;
  bool logging_ = true;
};

}  // namespace kolbrant
