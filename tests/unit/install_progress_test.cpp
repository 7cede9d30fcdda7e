#include "engine/install_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace gloamrift::install_progress {
namespace {

constexpr uint64_t kPayload = 130242048;

// The chunk reports of a whole payload, as the pipeline forms them.
std::vector<double> chunk_reports() {
    std::vector<double> out;
    for (uint64_t written = 0; written < kPayload;) {
        written += std::min(kChunkSize, kPayload - written);
        out.push_back(chunk_percentage(written, kPayload));
    }
    return out;
}

TEST(InstallProgress, ChunkReportsRiseToExactlyEighty) {
    const auto reports = chunk_reports();
    ASSERT_EQ(reports.size(), 125u);
    EXPECT_NEAR(reports.front(), 8.5797, 1e-4);
    EXPECT_EQ(reports.back(), 80.0);
    EXPECT_EQ(kPayload - 124 * kChunkSize, 218624u);  // the last chunk
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i - 1], reports[i]);
}

TEST(InstallProgress, LabelsChangeAtThe38thAnd82ndChunk) {
    const auto reports = chunk_reports();
    std::vector<size_t> changes;
    for (size_t i = 1; i < reports.size(); ++i) {
        if (chunk_label(reports[i]) != chunk_label(reports[i - 1])) changes.push_back(i + 1);
    }
    EXPECT_EQ(changes, (std::vector<size_t>{38, 82}));
    EXPECT_EQ(chunk_label(reports[0]), "Unsealing Veyloria");
    EXPECT_NEAR(reports[37], 30.03, 0.005);
    EXPECT_EQ(chunk_label(reports[37]), "Binding the cards");
    EXPECT_NEAR(reports[81], 55.53, 0.005);
    EXPECT_EQ(chunk_label(reports[81]), "Awakening the Starborn");
}

TEST(InstallProgress, LabelBoundaries) {
    EXPECT_EQ(chunk_label(29.999), kUnsealingLabel);
    EXPECT_EQ(chunk_label(30.0), kBindingLabel);
    EXPECT_EQ(chunk_label(54.999), kBindingLabel);
    EXPECT_EQ(chunk_label(55.0), kAwakeningLabel);
    EXPECT_EQ(chunk_label(80.0), kAwakeningLabel);
}

TEST(InstallProgress, PacedChunkWaitsAreTruncatedMilliseconds) {
    EXPECT_EQ(chunk_wait_target(80.0), milliseconds(3600));
    EXPECT_EQ(chunk_wait_target(8.5797), milliseconds(386));  // 386.09 truncated
    EXPECT_EQ(chunk_wait_target(chunk_percentage(38 * kChunkSize, kPayload)), milliseconds(1351));
}

}  // namespace
}  // namespace gloamrift::install_progress
