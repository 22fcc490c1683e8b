#include "api_catalogue.h"

#include <algorithm>

#include "api_table.h"

namespace vantor {

QVector<CatalogueGroup> apiCatalogue()
{
    QVector<CatalogueGroup> groups;
    CatalogueGroup common{QString::fromUtf8(commonExamplesTitle()), {}};
    for (const char* example : commonExamples())
        common.entries << QString::fromUtf8(example);
    groups << common;

    for (const ApiObject& object : apiObjects()) {
        if (!object.catalogueTitle)
            continue;
        CatalogueGroup group{QString::fromUtf8(object.catalogueTitle), {}};
        for (const ApiMethod& method : apiMethods()) {
            if (method.catalogue && !method.group && qstrcmp(method.object, object.name) == 0)
                group.entries << QString::fromUtf8(method.catalogue);
        }
        groups << group;
    }
    for (const ApiMethod& method : apiMethods()) {
        if (!method.catalogue || !method.group)
            continue;
        const QString title = QString::fromUtf8(method.group);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CatalogueGroup& g) { return g.title == title; });
        if (group == groups.end())
            group = groups.insert(groups.end(), CatalogueGroup{title, {}});
        group->entries << QString::fromUtf8(method.catalogue);
    }
    return groups;
}

}  // namespace vantor
