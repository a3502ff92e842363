/*
 * Records everything the compiler logs during a test. CaptureSink collects each write, keeps a
 * second copy of error-channel text, and counts progress-timer stops and beeps, logging them in
 * call order. LogCapture owns one CaptureSink through a shared pointer and installs it as the
 * process log sink for its own lifetime.
 */
#pragma once
// Captures the compiler's log for a test: installs a sink on construction and
// removes it on destruction. Also resets the option variables and the warning
// state, so that each test starts from a fresh process state.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "compiler/core/common/log.h"
#include "compiler/core/run/options.h"
#include "compiler/core/common/warning.h"

class CaptureSink : public LogSink {
public:
    // Every write goes into all_. Only kError writes are also copied into errors_, so errors()
    // holds a subset of all() in the same order.
    void Write(std::string_view text, LogChannel channel) override {
        std::lock_guard<std::mutex> lock(mutex_);
        all_.append(text);
        if (channel == LogChannel::kError) errors_.append(text);
        ++writes_;
    }
    void StopProgressTimer() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++timer_stops_;
        // events_ records the order of the two signals as letters; a timer stop followed by a beep
        // gives "TB".
        events_ += "T";
    }
    void Beep() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++beeps_;
        events_ += "B";
    }

    std::string all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }
    std::string errors() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }
    int writes() const { return writes_; }
    int beeps() const { return beeps_; }
    int timer_stops() const { return timer_stops_; }
    std::string events() const { return events_; }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        all_.clear();
        errors_.clear();
        writes_ = beeps_ = timer_stops_ = 0;
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::string all_, errors_, events_;
    int writes_ = 0, beeps_ = 0, timer_stops_ = 0;
};

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<CaptureSink>()) {
        ResetOptions();
        ResetWarnings();
        SetLogSink(sink_);
    }
    ~LogCapture() {
        // The sink is detached before the resets run, so anything the resets log does not land in
        // this capture.
        SetLogSink(nullptr);
        ResetOptions();
        ResetWarnings();
    }
    CaptureSink& sink() { return *sink_; }
    std::string text() const { return sink_->all(); }
    std::string errors() const { return sink_->errors(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};
