#include "calc/field_store.h"

#include "calc/number_text.h"

namespace kolbrant {

Num FieldStore::operator[](Field f) const {
  const auto read = read_number(text(f));
  if (const auto* failure = std::get_if<FailureCode>(&read)) throw Failure{*failure, f};
  return Num(std::get<double>(read));
}

void FieldStore::write(Field f, Num value) {
  texts_[index(f)] = write_number(value.value());
  record(f);
}

void FieldStore::write_symmetric(Field f) {
  texts_[index(f)] = std::string(kSymmetric);
  symmetric_.set(index(f));
  record(f);
}

void FieldStore::record(Field f) {
  if (logging_) log_.push_back({f, texts_[index(f)]});
}

}  // namespace kolbrant
