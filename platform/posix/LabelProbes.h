#pragma once
// File system labels read from their devices away from the thread that asks:
// each device is read on a thread of its own, so that a slow or dead device
// holds up neither the asker nor the other devices. An event loop waits on
// Fd() and takes what was found.
#include <string>
#include <vector>

namespace platform::posix {

struct ProbedLabel {
    int mountId = 0;
    std::string device;
    std::string label;  // empty when the device has none or cannot be read
};

// Starts reading the label of the file system on device (mounted as mountId).
void ProbeLabel(int mountId, const std::string& device);
// Becomes readable once a label was read, until TakeProbedLabels.
int ProbedLabelsFd();
// The labels read since the last call, in the order they were found.
std::vector<ProbedLabel> TakeProbedLabels();

}  // namespace platform::posix
