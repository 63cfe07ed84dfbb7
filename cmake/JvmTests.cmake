# The phone's advert host (engine/host/android/) tested on this machine
# against a real JVM: the Java bridge of the Android project and a scripted
# provider are compiled into a jar, and the tests create a JVM in their own
# process and drive the bridge through the real JNI calls.

set(_jvm_default ON)
# A JVM cannot run under the address sanitizer (it owns SIGSEGV).
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(_jvm_default OFF)
endif()
option(BRAWL_JVM_TESTS "Build the JNI advert host's tests against the JDK" ${_jvm_default})
if(NOT BRAWL_JVM_TESTS)
  return()
endif()

find_package(Java 11 COMPONENTS Development)
find_package(JNI)
if(NOT Java_Development_FOUND OR NOT JNI_FOUND)
  message(WARNING "No JDK (default-jdk-headless): the JNI advert host is not tested")
  return()
endif()
include(UseJava)

set(_bridge_java ${CMAKE_SOURCE_DIR}/android/app/src/main/java/com/brawlstreet/game)
set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -Xlint:all -Werror)
add_jar(brawl_advert_jar
  SOURCES
    ${_bridge_java}/AdvertBridge.java
    ${_bridge_java}/AdvertProvider.java
    ${CMAKE_SOURCE_DIR}/tests/engine/host/android/java/com/brawlstreet/game/ScriptedAdvertProvider.java
  OUTPUT_NAME brawl_advert_test
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
get_target_property(_advert_jar brawl_advert_jar JAR_FILE)

file(GLOB JVM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine/host/android/*.cpp)
add_executable(brawl_jvm_tests ${JVM_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/engine/host/android/JniAdHost.cpp)
target_include_directories(brawl_jvm_tests PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(brawl_jvm_tests PRIVATE game engine ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main)
target_compile_definitions(brawl_jvm_tests PRIVATE BRAWL_ADVERT_JAR="${_advert_jar}")
add_dependencies(brawl_jvm_tests brawl_advert_jar)
gtest_discover_tests(brawl_jvm_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
