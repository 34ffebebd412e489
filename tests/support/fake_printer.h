#pragma once
// A printer for tests: ready or not as scripted, keeping what it is sent,
// and failing on request.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/printing/printer.h"

namespace px3::testing {

class FakePrinter : public Printer {
 public:
  // A wait that reads the status more often than this is taken for endless.
  static constexpr int kMostStatusReads = 1000;

  // Readiness answers in order; after the last one the printer stays as
  // that one said (ready when none is scripted).
  std::deque<bool> readiness;
  bool failStart = false;
  int failAtWrite = 0;  // the n-th write fails (1-based); 0 never
  bool failFinish = false;
  std::string problem = "Input/output error";
  // A setting to correct, said before anything is asked.
  std::string refusal;
  // A spooler that does not answer: the status read, or the end of the
  // printout, waits on the watched clock until the watch gives up.
  bool hangWhenAsked = false;
  bool hangAtFinish = false;

  // Called at each status read, before the answer.
  std::function<void(int statusRead)> onStatusRead;

  std::string received;  // bytes of finished printouts
  int statusReads = 0;
  int starts = 0;

  std::string Refusal() override { return refusal; }

  // Waits as a spooler that does not answer: until the watch gives up.
  bool Hang() {
    if (!watch_.clock) {
      ADD_FAILURE() << "a wait of the printer that nothing watches";
      return false;
    }
    watch_.clock->WaitUntil(Clock::kForever, [this] { return watch_.Stopped(); });
    return false;
  }

  bool IsReady() override {
    if (hangWhenAsked) return Hang();
    ++statusReads;
    if (onStatusRead) onStatusRead(statusReads);
    if (statusReads > kMostStatusReads) {
      ADD_FAILURE() << "the printer's status was read " << statusReads << " times";
      return true;
    }
    if (readiness.empty()) return true;
    const bool ready = readiness.front();
    if (readiness.size() > 1) readiness.pop_front();
    return ready;
  }

  std::unique_ptr<PrintJob> Start(std::string& why) override {
    ++starts;
    if (failStart) {
      why = problem;
      return nullptr;
    }
    return std::make_unique<Job>(*this);
  }

 private:
  class Job : public PrintJob {
   public:
    explicit Job(FakePrinter& printer) : printer_(printer) {}
    bool Write(std::string_view bytes) override {
      if (++writes_ == printer_.failAtWrite) {
        problem_ = printer_.problem;
        return false;
      }
      pending_ += bytes;
      return true;
    }
    bool Finish() override {
      if (printer_.hangAtFinish) {
        printer_.Hang();
        problem_ = "impression abandonnée";
        return false;
      }
      if (printer_.failFinish) {
        problem_ = printer_.problem;
        return false;
      }
      printer_.received += pending_;
      return true;
    }

   private:
    FakePrinter& printer_;
    std::string pending_;
    int writes_ = 0;
  };
};

}  // namespace px3::testing
