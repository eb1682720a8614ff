#include "procedure/field_store.h"

#include "procedure/number_text.h"

namespace kolbrant {

void FieldStore::set_text(Field f, std::string_view text) {
  texts_[index(f)].assign(text);
  value_known_.reset(index(f));
}

Num FieldStore::read(Field f) const {
  const std::size_t i = index(f);
  const auto read = read_number(texts_[i].view());
  if (const auto* failure = std::get_if<FailureCode>(&read)) throw Failure{*failure, f};
  values_[i] = std::get<double>(read);
  value_known_.set(i);
  return Num(values_[i]);
}

void FieldStore::write(Field f, Num value) {
  const std::size_t i = index(f);
  const NumberText written = number_text(value.value());
  texts_[i].assign(written.text());
  // Most writes are read back: know now what the new text reads as.
  value_known_.set(i, written.value.has_value());
  if (written.value) values_[i] = *written.value;
  record(f);
}

void FieldStore::write_symmetric(Field f) {
  texts_[index(f)].assign(kSymmetric);
  value_known_.reset(index(f));
  symmetric_.set(index(f));
  record(f);
}

void FieldStore::append_to_log(Field f) {
  if (log_.empty()) log_.reserve(2 * kFieldCount);  // room for a whole Compute at once
  log_.push_back({f, std::string(texts_[index(f)].view())});
}

}  // namespace kolbrant
