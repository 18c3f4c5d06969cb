#pragma once

// Worker processes that each take one job line at a time and answer it with
// one result line. The level code keeps its state in globals, so runs go side
// by side in processes of their own, not in threads: each worker is this
// program started again (with `workerArgs`), which reads jobs on its standard
// input and writes each result as one line to descriptor 3.
#include <string>
#include <vector>

namespace forgive {

constexpr int kResultDescriptor = 3;

// Runs every job on `workers` processes and returns their results, in job
// order. False with a message in *error when a worker cannot be started or
// ends without answering.
bool RunJobs(const std::vector<std::string>& workerArgs, int workers,
             const std::vector<std::string>& jobs, std::vector<std::string>* results,
             std::string* error);

}  // namespace forgive
