/*
 * Passes the input to six date readers and writes back what they read, then does the same with
 * TTimeAsRead's own reader.
 */
#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/storage/box/Model.h"
#include "kalvern/storage/dropbox/Model.h"
#include "tests/fuzz/Fuzz.h"

void kalvern::Fuzz(const std::string& input) {
  for (TDateTime (*read)(std::string_view) : std::initializer_list<TDateTime (*)(std::string_view)>{
           TDateHelpers::IsoToDateTime, TDateHelpers::IsoToDate, TDateHelpers::LongDateStrToDateTime,
           TDateHelpers::EpochToTime, box::BoxNetDate, dropbox::DropBoxDate}) {
    // Each reader has its own Try, so one refusal does not spare the others.
    Try([&] { TTimeAsRead().Write(read(input)); });
  }
  Try([&] {
    TTimeAsRead time;
    time.Write(time.Read(input));
  });
}
