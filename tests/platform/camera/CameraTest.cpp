/*
 * Checks how a camera converts between world points, screen pixels, rays and planes, and which
 * camera counts as the main one. The fixture places cameras at given poses in a test world, and
 * most conversion tests run a table of poses in both perspective and orthographic mode. They
 * either go to the screen and back or compare with values worked out separately. The screen size
 * belongs to the engine, not to the camera, so a test that depends on a certain size has to set it
 * before converting. Screen points carry the depth along the camera's forward axis in z.
 */
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using platform::Camera;
using platform::quatFromEuler;

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f}; // degrees
};

class CameraTest : public ::testing::Test {
protected:
    // Adds one more object to the scene on each call and removes none, so the cameras of earlier
    // loop passes are still there. The tests therefore use the returned reference and do not look
    // the camera up.
    Camera& makeCamera(const Pose& pose, std::string name = "Camera") {
        platform::SceneObject& o = world.scene().createObject(std::move(name));
        o.transform().setPositionAndRotation(pose.position, quatFromEuler(pose.euler));
        return o.addComponent<Camera>();
    }
    // Distance from a point to the line of a ray.
    static float offRay(const platform::Ray& ray, const glm::vec3& p) {
        // Takes away the part of d that runs along the ray and measures what is left. With origin
        // 0, direction (0,0,1) and p (3,4,7) the dot is 7, the rest is (3,4,0) and the distance 5.
        // The direction must have unit length. A point behind the origin can also give 0, so
        // callers that care about the side check it separately.
        const glm::vec3 d = p - ray.origin;
        return glm::length(d - ray.direction * glm::dot(d, ray.direction));
    }

    // GoogleTest builds a new fixture for each test, so cameras and screen sizes set in one test
    // do not reach the next.
    testing_support::TestWorld world;
};

// From no rotation, through yaw alone, to pitch with yaw and finally roll. The last pose is the
// only one whose horizon is tilted on screen.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{3, 10, -4}, {0, 90, 0}},
    {{-20, 35, 7}, {30, 225, 0}},
    {{1, 2, 3}, {-60, 10, 25}},
};

TEST_F(CameraTest, CentreRayRunsAlongForwardFromTheNearPlane) {
    for (bool ortho : {false, true})
        for (const Pose& pose : kPoses) {
            SCOPED_TRACE(testing::Message() << "ortho " << ortho << " euler " << pose.euler.x << ","
                                            << pose.euler.y << "," << pose.euler.z);
            Camera& cam = makeCamera(pose);
            cam.orthographic = ortho;
            // A clear distance from the camera position, so that a ray starting at the camera
            // itself would fail the origin check.
            cam.nearClip = 0.5f;
            const glm::vec3 forward = cam.transform().forward();
            // No screen size is set here, so this pixel is the centre only while the test world
            // starts at 1280x720.
            const platform::Ray ray = cam.screenPointToRay({640, 360});
            EXPECT_NEAR(glm::length(ray.direction - forward), 0, 1e-5f);
            EXPECT_NEAR(glm::length(ray.origin - (pose.position + forward * 0.5f)), 0, 1e-4f);
            EXPECT_NEAR(glm::length(ray.point(2) - (ray.origin + forward * 2.0f)), 0, 1e-4f);
        }
}

TEST_F(CameraTest, ScreenPointAndRayAgreeAcrossFovsAndScreens) {
    // Some of these fall outside the narrower views: at 30 degrees the top edge at depth 3 is
    // about 0.8 up, well below 2.5. The conversions must agree off the screen too.
    const glm::vec3 localPoints[] = {{0, 0, 5}, {1.5f, -0.7f, 4}, {-8, 3, 30}, {0.2f, 2.5f, 3}};
    // One landscape and one portrait screen, so that a swapped aspect ratio shows up.
    const glm::ivec2 screens[] = {{1280, 720}, {1080, 2340}};
    for (glm::ivec2 screen : screens) {
        world.engine->setScreenSize(screen.x, screen.y);
        for (float fov : {30.0f, 60.0f, 90.0f})
            for (bool ortho : {false, true})
                for (const Pose& pose : kPoses) {
                    Camera& cam = makeCamera(pose);
                    cam.fieldOfView = fov;
                    cam.orthographic = ortho;
                    cam.orthographicSize = fov / 10.0f;
                    for (const glm::vec3& local : localPoints) {
                        SCOPED_TRACE(testing::Message()
                                     << screen.x << "x" << screen.y << " fov " << fov << " ortho " << ortho
                                     << " point " << local.x << "," << local.y << "," << local.z);
                        const glm::vec3 p = cam.transform().transformPoint(local);
                        const glm::vec3 s = cam.worldToScreenPoint(p);
                        EXPECT_NEAR(s.z, local.z, 1e-3f); // depth along forward
                        const platform::Ray ray = cam.screenPointToRay({s.x, s.y});
                        // The tolerance grows with distance, as a small error in direction does:
                        // 0.005 for the point 5 away.
                        EXPECT_LT(offRay(ray, p), 1e-3f * glm::length(local));
                        // offRay accepts points on either side of the origin; this makes sure the
                        // ray heads towards the point.
                        EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);
                    }
                }
    }
}

// Screen to world is the inverse of world to screen, at the corners and edges of the screen too,
// and a point on a plane lies on both the plane and the ray through the pixel.
TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenUpToTheScreenEdges) {
    world.engine->setScreenSize(1280, 720);
    const glm::vec2 pixels[] = {{0, 0}, {1280, 720}, {0, 720}, {1280, 0}, {640, 0}, {0, 360}, {640, 360}};
    for (bool ortho : {false, true})
        for (const Pose& pose : kPoses) {
            Camera& cam = makeCamera(pose);
            cam.orthographic = ortho;
            for (const glm::vec2& pixel : pixels)
                for (float depth : {0.5f, 100.0f}) {
                    SCOPED_TRACE(testing::Message()
                                 << "ortho " << ortho << " pixel " << pixel.x << "," << pixel.y << " depth "
                                 << depth << " yaw " << pose.euler.y);
                    const glm::vec3 p = cam.screenToWorldPoint({pixel, depth});
                    const glm::vec3 back = cam.worldToScreenPoint(p);
                    EXPECT_NEAR(back.x, pixel.x, 1e-2f);
                    EXPECT_NEAR(back.y, pixel.y, 1e-2f);
                    EXPECT_NEAR(back.z, depth, 1e-3f * depth);
                    const platform::Ray ray = cam.screenPointToRay(pixel);
                    EXPECT_LT(offRay(ray, p), 1e-3f * depth + 1e-4f);
                }
            const glm::vec3 ground(0, -50, 0), up(0, 1, 0);
            for (const glm::vec2& pixel : pixels) {
                const std::optional<glm::vec3> hit = cam.screenPointOnPlane(pixel, ground, up);
                const platform::Ray ray = cam.screenPointToRay(pixel);
                // Solves origin.y + t * direction.y = -50 for t, apart from the code under test.
                // From height 10 with direction.y -0.5, t is -60 / -0.5 = 120, a hit. A negative t
                // means the plane is behind the origin, and a direction.y near zero means the ray
                // is parallel to it.
                const bool meets =
                    std::abs(ray.direction.y) > 1e-6f && (ground.y - ray.origin.y) / ray.direction.y >= 0;
                ASSERT_EQ(hit.has_value(), meets) << pixel.x << "," << pixel.y;
                if (hit) {
                    EXPECT_NEAR(hit->y, -50.0f, 1e-2f);
                    EXPECT_LT(offRay(ray, *hit), 1e-2f);
                }
            }
        }
    // Looking straight ahead, the middle ray runs along a horizontal plane at eye height.
    Camera& level = makeCamera({{0, 0, 0}, {0, 0, 0}}, "Level");
    EXPECT_FALSE(level.screenPointOnPlane({640, 360}, {0, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(level.screenPointOnPlane({640, 360}, {0, 0, -10}, {0, 0, 1})) << "the plane is behind";
    // The normal points the same way as the ray, so a plane met from its back counts as a hit too.
    EXPECT_NEAR(level.screenPointOnPlane({640, 360}, {0, 0, 10}, {0, 0, 1})->z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPixelsStartBottomLeftAndGrowRightAndUp) {
    world.engine->setScreenSize(200, 100);
    Camera& cam = makeCamera({{0, 0, 0}, {0, 0, 0}});
    cam.fieldOfView = 90; // tan(45) = 1: the top edge is at y = z, the right edge at x = 2z
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // In the last case, at z = 2 the top edge is at y = 2 and the right edge at x = 4. The point
    // (2,1) is halfway to both, which gives x = 100 + 50 and y = 50 + 25.
    const Case cases[] = {
        {{0, 1, 1}, {100, 100, 1}}, // top centre
        {{2, 0, 1}, {200, 50, 1}},  // right centre
        {{-4, -2, 2}, {0, 0, 2}},   // bottom-left corner
        {{2, 1, 2}, {150, 75, 2}},  // halfway to the top-right corner
    };
    for (const Case& c : cases) {
        const glm::vec3 s = cam.worldToScreenPoint(c.world);
        EXPECT_NEAR(glm::length(s - c.screen), 0, 1e-3f) << s.x << "," << s.y << "," << s.z;
    }
    // A yaw of +90 turns forward to +x: a point on +x is now straight ahead.
    cam.transform().setRotation(quatFromEuler({0, 90, 0}));
    const glm::vec3 ahead = cam.worldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(glm::length(ahead - glm::vec3(100, 50, 5)), 0, 1e-3f);
    // A point behind the camera still gets a result; the negative z is what tells it apart.
    EXPECT_LT(cam.worldToScreenPoint({-5, 0, 0}).z, 0.0f); // behind
}

TEST_F(CameraTest, RendererMatricesProjectLikeWorldToScreen) {
    world.engine->setScreenSize(1280, 720);
    for (bool ortho : {false, true})
        for (const Pose& pose : kPoses) {
            Camera& cam = makeCamera(pose);
            cam.orthographic = ortho;
            cam.nearClip = 0.5f;
            cam.farClip = 200.0f;
            // The view matrix applies first, taking world to camera space, so it stands on the
            // right.
            const glm::mat4 viewProjection = cam.projectionMatrix() * cam.viewMatrix();
            for (const glm::vec3& local : {glm::vec3(0.3f, -0.2f, 3), glm::vec3(-2, 1, 40)}) {
                SCOPED_TRACE(testing::Message() << "ortho " << ortho << " z " << local.z);
                const glm::vec3 p = cam.transform().transformPoint(local);
                const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
                ASSERT_GT(clip.w, 0.0f); // in front of the camera for OpenGL too
                const glm::vec3 ndc = glm::vec3(clip) / clip.w;
                const glm::vec3 v = cam.worldToViewportPoint(p);
                // Normalized device coordinates run from -1 to 1 and the viewport from 0 to 1, so
                // -1 becomes 0 and 0 becomes 0.5.
                EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
                EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
            }
            // The near and far planes land on OpenGL's depth range.
            for (auto [depth, ndcZ] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
                const glm::vec4 clip =
                    viewProjection * glm::vec4(cam.transform().transformPoint({0, 0, depth}), 1);
                EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-3f);
            }
        }
}

TEST_F(CameraTest, MainCameraPrefersTheTagThenTheFirstEnabled) {
    platform::CameraSystem& cameras = world.engine->cameras();
    EXPECT_FALSE(Camera::main(*world.engine));
    Camera& first = makeCamera({}, "First");
    Camera& second = makeCamera({}, "Second");
    // Neither camera has the tag yet, so the one created first wins.
    EXPECT_EQ(Camera::main(*world.engine), &first);
    second.object().setTag("MainCamera");
    EXPECT_EQ(cameras.mainCamera(), &second);
    second.setEnabled(false);
    EXPECT_EQ(cameras.mainCamera(), &first);
    // The component itself stays enabled; an inactive object is enough to rule its camera out.
    first.object().setActive(false);
    EXPECT_FALSE(cameras.mainCamera());
    // Makes the tagged camera eligible again, so that only the destroy below can explain the empty
    // result.
    second.setEnabled(true);
    world.scene().destroy(second.object()); // gone for lookups at once, freed at the end of the frame
    EXPECT_FALSE(cameras.mainCamera());
}

} // namespace
